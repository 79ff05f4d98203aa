#pragma once
// FreeType over the file drives: font files are read through the file
// interface ("rom://" paths and bare paths alike), never the host's calls.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYSTEM_H

// A memory record whose allocate, free and reallocate are the C library's.
// Null when it cannot be allocated. Release with s3eFontDoneMemory.
FT_Memory s3eFontNewMemory();
void s3eFontDoneMemory(FT_Memory memory);

// Opens the file at path into the stream: 0, FT_Err_Invalid_Stream_Handle
// (40) for a null stream, FT_Err_Cannot_Open_Resource (1) when the file does
// not open, FT_Err_Cannot_Open_Stream (81) when it is empty. The stream's
// close function closes the file.
FT_Error s3eFontStreamOpen(FT_Stream stream, const char* path);

// FT_Open_Face over a drive stream of the file at path. The stream is closed
// and released with the face (or at once when the face cannot be opened).
FT_Error s3eFontOpenFace(FT_Library library, const char* path, FT_Long faceIndex, FT_Face* face);
