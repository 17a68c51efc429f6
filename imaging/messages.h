#pragma once
// Every message text of the core, in one place: the templates its errors are
// made from and the texts of the export's question. They are printf-style
// templates; a front end shows the formatted text, or hands the template to
// its translations (the window looks them up by the template, in the context
// `vestrin`).

#include "imaging/error.h"

namespace vestrin {

// --- Imaging foundation ---------------------------------------------------

// Streams, files, lists and assignments (used by every subsystem). A file
// message is followed by the system's reason where there is one
// (FileError in imaging/error.h).
inline constexpr const char* kStreamReadError = VESTRIN_MESSAGE("Ошибка чтения потока");
inline constexpr const char* kStreamWriteError = VESTRIN_MESSAGE("Ошибка записи в поток");
inline constexpr const char* kListIndexError = VESTRIN_MESSAGE("Индекс списка вне границ (%d)");
inline constexpr const char* kCannotCreateFile = VESTRIN_MESSAGE("Невозможно создать файл %s");
inline constexpr const char* kCannotOpenFile = VESTRIN_MESSAGE("Невозможно открыть файл %s");
inline constexpr const char* kCannotWriteFile = VESTRIN_MESSAGE("Невозможно записать файл %s");
inline constexpr const char* kCannotAssign = VESTRIN_MESSAGE("Невозможно присвоить %s объекту %s");

// Bitmaps.
inline constexpr const char* kInvalidBitmap = VESTRIN_MESSAGE("Неверное точечное изображение");
inline constexpr const char* kBitmapTooLarge =
    VESTRIN_MESSAGE("Слишком большое изображение: %lld x %lld точек (допустимо не более %lld точек)");

// The bound on the pixel memory of a run (imaging/pixel_memory.h).
inline constexpr const char* kPixelMemoryLimit =
    VESTRIN_MESSAGE("Изображениям этой работы нужно больше памяти, чем допускает предел в %lld МиБ");

// --- GIF document ---------------------------------------------------------

// Reading and decoding.
inline constexpr const char* kUnknownGifVersion = VESTRIN_MESSAGE("Неизвестная версия изображения GIF");
inline constexpr const char* kUndefinedGifExtension = VESTRIN_MESSAGE("Неопределенное расширение GIF: %.2X");
inline constexpr const char* kBadColorCount = VESTRIN_MESSAGE("Неверное число цветов; должно быть степенью числа 2");
inline constexpr const char* kBadCodeSize = VESTRIN_MESSAGE("Размер кода GIF не принадлежит диапазону от 2 до 9");
inline constexpr const char* kBadGifData = VESTRIN_MESSAGE("Неверные данные в формате GIF");
inline constexpr const char* kCannotResizeGif = VESTRIN_MESSAGE("Невозможно изменить размер изображения GIF");
inline constexpr const char* kNoFramesInFile = VESTRIN_MESSAGE("Файл %s не содержит ни одного кадра");

// Refusals of files that pass the limits of imaging/limits.h.
inline constexpr const char* kTooManyGifFrames =
    VESTRIN_MESSAGE("Слишком много кадров в изображении GIF (допустимо не более %d)");
inline constexpr const char* kTooMuchGifMetadata =
    VESTRIN_MESSAGE("Слишком много комментариев и расширений в изображении GIF (допустимо не более %lld байт)");
inline constexpr const char* kTooManyGifPixels =
    VESTRIN_MESSAGE("Слишком много точек в кадрах изображения GIF (допустимо не более %lld точек)");
inline constexpr const char* kGifFileTooLarge =
    VESTRIN_MESSAGE("Файл GIF слишком велик: %lld байт (допустимо не более %lld байт)");

// Writing a GIF file: a frame whose picture needs more colours than a
// colour table holds (its number, from 0), a document without frames.
inline constexpr const char* kGifTooManyColors =
    VESTRIN_MESSAGE("В кадре %d больше 256 цветов, а в GIF их не может быть больше 256");
inline constexpr const char* kGifNoFrames = VESTRIN_MESSAGE("В изображении нет ни одного кадра, сохранять нечего");

// --- Frame composition ----------------------------------------------------

// The unpack command.
inline constexpr const char* kUnpackTooLarge =
    VESTRIN_MESSAGE("Разжатая анимация слишком велика: %d кадров по %d x %d точек (допустимо не более %lld точек)");

// --- Phone picture export -------------------------------------------------

// The width question: asked once per run, on the first frame, when the
// composed width is not a whole number of pixel groups.
inline constexpr const char* kWidthQuestionCaption = VESTRIN_MESSAGE("Не верные параметры!");
inline constexpr const char* kWidthQuestionText =
    VESTRIN_MESSAGE("Ширина изображения должна быть кратна 4м или 8ми!\nСкорректировать?");

// Refusals of results that the one-byte fields of "EMS (M)", "EMA (M)" and
// "EMS (SE)" cannot describe; the arguments are width, height and format
// name, and format name and frame count.
inline constexpr const char* kTooLargeForFormat =
    VESTRIN_MESSAGE("Изображение %dx%d слишком велико для формата %s: ширина и высота должны быть не больше 255!");
// A GIF result beyond the two bytes of the format's sizes.
inline constexpr const char* kTooLargeForGif =
    VESTRIN_MESSAGE("Изображение %lldx%lld слишком велико для формата GIF: ширина и высота должны быть не больше 65535!");
// A "BMP" or "WBMP" result that would not open again: a side longer than a
// document may have (kMaxDocumentSide), as composed (width, height and
// format name) or once its width is corrected to whole pixel groups (the
// width, the group, the corrected width and the format name).
inline constexpr const char* kTooLargeForPictureFormat = VESTRIN_MESSAGE(
    "Изображение %lldx%lld слишком велико для формата %s: ширина и высота должны быть не больше 65535!");
inline constexpr const char* kWidenedTooLargeForFormat = VESTRIN_MESSAGE(
    "Ширина изображения %lld, расширенная до кратной %d, стала бы %lld точек: это больше 65535, наибольшей ширины "
    "формата %s!");
inline constexpr const char* kTooManyFramesForFormat =
    VESTRIN_MESSAGE("Слишком много кадров для одного файла %s: %d, допустимо не больше 255!");

// The other reasons why the export cannot write anything, given before any
// dialog opens. A colour mode that the format does not keep: "Как есть" for
// the phone formats that take "64", "4" or "2", any but "2" for the formats
// that take "2" only (arguments: the format name, and the colour mode item
// for the last). Then: none; result width and height; pause and format name.
inline constexpr const char* kAsIsNotForFormat =
    VESTRIN_MESSAGE("Формат %s не сохраняет цветность \"Как есть\": выберите цветность \"64\", \"4\" или \"2\"!");
inline constexpr const char* kAsIsNotForTwoColorFormat =
    VESTRIN_MESSAGE("Формат %s не сохраняет цветность \"Как есть\": выберите цветность \"2\"!");
inline constexpr const char* kColorsNotForTwoColorFormat =
    VESTRIN_MESSAGE("Формат %s не сохраняет цветность \"%s\": выберите цветность \"2\"!");
inline constexpr const char* kNothingToExport = VESTRIN_MESSAGE("Нет кадров для экспорта: загрузите файл GIF!");
inline constexpr const char* kNoPictureLeft =
    VESTRIN_MESSAGE("Поля не оставляют изображения: результат %lldx%lld, ширина и высота должны быть больше 0!");
inline constexpr const char* kPauseOutOfRange =
    VESTRIN_MESSAGE("Пауза %d не умещается в формат %s: допустимо от 0 до 15!");

// Refusals once the file name is known, before the first file is written.
// Arguments: the output name; the folder, the bytes needed and the bytes
// free.
inline constexpr const char* kOutputIsInput =
    VESTRIN_MESSAGE("Файл %s - это исходный файл GIF: экспорт записал бы поверх него!");
inline constexpr const char* kNotEnoughSpace =
    VESTRIN_MESSAGE("Недостаточно места на диске в %s: для экспорта нужно %lld байт, свободно %lld байт!");

// A header or packed raster that the writers refused for the export's own
// format and packing mode: a fault of the program (the command checks the
// pair before its dialog), never of the input. The file it was meant for is
// left out. Argument: the format name.
inline constexpr const char* kNothingWrittenFor =
    VESTRIN_MESSAGE("Формат %s не записан: у него нет упаковки для выбранной цветности!");

// --- Opening files that are not GIFs ----------------------------------------

// A reply that does not keep to the layout; the argument is the file name.
inline constexpr const char* kBadImportReply = VESTRIN_MESSAGE("Программа чтения изображений вернула неверные данные о файле %s");

// Refusals of files whose frames would pass the limits; the first argument
// is the file name.
inline constexpr const char* kImportedFrameTooLarge =
    VESTRIN_MESSAGE("Изображение в файле %s слишком велико: %lld x %lld точек (допустимо не более %lld точек)");
// A side that a document (a GIF's 16-bit sizes) cannot hold: the file name,
// width, height and the longest side.
inline constexpr const char* kImportedSideTooLong = VESTRIN_MESSAGE(
    "Изображение в файле %s слишком велико: %lld x %lld точек (ширина и высота должны быть не больше %lld точек)");
inline constexpr const char* kImportedTooManyFrames = VESTRIN_MESSAGE("Слишком много кадров в файле %s (допустимо не более %d)");
inline constexpr const char* kImportedTooManyPixels =
    VESTRIN_MESSAGE("Слишком много точек в кадрах файла %s (допустимо не более %lld точек)");

// A file that no reader takes; the argument is the file name.
inline constexpr const char* kUnrecognizedFile =
    VESTRIN_MESSAGE("Формат файла %s не распознан: это не GIF, не файл EMS, EMA или WBMP и не изображение известного формата");
// A file beyond the stream limit: the file name and the limit.
inline constexpr const char* kPictureFileTooLarge = VESTRIN_MESSAGE("Файл %s слишком велик (допустимо не более %lld байт)");

// A file that a plugin takes but cannot read: the file name, the format and
// the plugin's reason.
inline constexpr const char* kQtPictureUnreadable = VESTRIN_MESSAGE("Файл %s (%s) не прочитан: %s");

// The messages of the faults; the first arguments are the file name and the
// format's name.
inline constexpr const char* kPhoneHeaderCut =
    VESTRIN_MESSAGE("Файл %s (%s) повреждён: он обрывается в заголовке, длина файла %lld байт");
inline constexpr const char* kPhoneFixedByte =
    VESTRIN_MESSAGE("Файл %s (%s) повреждён: байт %lld заголовка равен 0x%.2llX, а должен быть 0x%.2llX");
inline constexpr const char* kPhoneHugeNumber = VESTRIN_MESSAGE("Файл %s (%s) повреждён: размер в заголовке слишком велик");
inline constexpr const char* kPhoneZeroSize =
    VESTRIN_MESSAGE("Файл %s (%s) повреждён: размер изображения в заголовке %lldx%lld, ширина и высота должны быть больше 0");
inline constexpr const char* kPhoneNoFrames = VESTRIN_MESSAGE("Файл %s (%s) повреждён: в заголовке 0 кадров");
inline constexpr const char* kPhoneDataShort =
    VESTRIN_MESSAGE("Файл %s (%s) повреждён: данных меньше, чем обещает заголовок: %lld байт вместо %lld");
inline constexpr const char* kPhoneDataLong =
    VESTRIN_MESSAGE("Файл %s (%s) повреждён: данных больше, чем обещает заголовок: %lld байт вместо %lld");
// The file name and the first byte.
inline constexpr const char* kPhoneUnknownType = VESTRIN_MESSAGE("Файл %s не распознан: неизвестный тип изображения %lld");


}  // namespace vestrin
