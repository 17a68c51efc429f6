/*
 * The wuffs GIF decoder for wuffs_decode, compiled in place from the shared
 * benchmark peers (never copied into this repository). Only the modules the
 * GIF decoder needs.
 */

#define WUFFS_IMPLEMENTATION
#define WUFFS_CONFIG__MODULES
#define WUFFS_CONFIG__MODULE__BASE
#define WUFFS_CONFIG__MODULE__GIF
#define WUFFS_CONFIG__MODULE__LZW
#include "wuffs-v0.3.c"
