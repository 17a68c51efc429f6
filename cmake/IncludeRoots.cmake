# Include roots. Sources include headers by folder ("gif/gif_image.h"), but
# the project folder itself is on no include path: each folder gets a root
# of its own in the build tree that holds only a link named after it, and a
# library puts its root on the include path of whatever links it. A file can
# therefore include the headers of its own folder and of the libraries its
# target links, and nothing else: an include across the layers that the
# target does not link fails to compile.
function(vestrin_include_root target scope folder)
  set(root "${PROJECT_BINARY_DIR}/include_roots/${folder}")
  if(NOT IS_SYMLINK "${root}/${folder}")
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} "${root}")
endfunction()

# A core library of the folder of the same name: static, with the project's
# warnings, its include root exported, and the name Vestrin::<folder>.
function(vestrin_library folder)
  add_library(vestrin_${folder} STATIC ${ARGN})
  add_library(Vestrin::${folder} ALIAS vestrin_${folder})
  vestrin_include_root(vestrin_${folder} PUBLIC ${folder})
  vestrin_warnings(vestrin_${folder})
endfunction()
