/*
 * Connects FreeType to a file handle kept in the stream's descriptor value. s3eFontStreamOpen
 * opens and measures the file, then installs the read and close callbacks. s3eFontOpenFace builds
 * on it with a heap-allocated stream record and a close callback that also frees that record. The
 * memory record is independent of the streams.
 */
#include "platform/s3eFont.h"

#include <cstdlib>
#include <cstring>

#include "platform/s3eFile.h"

namespace {

void* MemAlloc(FT_Memory, long size) { return std::malloc((size_t)size); }
void MemFree(FT_Memory, void* block) { std::free(block); }
void* MemRealloc(FT_Memory, long, long newSize, void* block) { return std::realloc(block, (size_t)newSize); }

// FreeType passes a count of 0 for a plain seek, where a nonzero result means failure; otherwise
// the result is the number of bytes read.
unsigned long StreamRead(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    // A pure seek past the end is refused.
    if (count == 0 && offset > stream->size) return 1;
    s3eFileHandle h = (s3eFileHandle)stream->descriptor.value;
    // FreeType keeps pos in step with its reads, so sequential reads need no seek.
    if (offset != stream->pos) s3eFileSeek(h, (int32_t)offset, S3E_FILESEEK_SET);
    if (count == 0) return 0;
    return s3eFileRead(buffer, 1, (uint32_t)count, h);
}

void StreamClose(FT_Stream stream) {
    s3eFileClose((s3eFileHandle)stream->descriptor.value);
    stream->descriptor.value = 0;
    stream->size = 0;
    stream->base = nullptr;
}

// The record made by s3eFontOpenFace goes with its file.
void OwnedStreamClose(FT_Stream stream) {
    StreamClose(stream);
    delete stream;
}

}  // namespace

FT_Memory s3eFontNewMemory() {
    FT_Memory memory = static_cast<FT_Memory>(std::malloc(sizeof(*memory)));
    if (!memory) return nullptr;
    memory->user = nullptr;
    memory->alloc = MemAlloc;
    memory->free = MemFree;
    memory->realloc = MemRealloc;
    return memory;
}

void s3eFontDoneMemory(FT_Memory memory) { std::free(memory); }

FT_Error s3eFontStreamOpen(FT_Stream stream, const char* path) {
    if (!stream) return FT_Err_Invalid_Stream_Handle;
    stream->descriptor.value = 0;
    stream->base = nullptr;
    stream->pos = 0;
    stream->read = nullptr;
    stream->close = nullptr;
    stream->pathname.pointer = const_cast<char*>(path);
    s3eFileHandle h = s3eFileOpen(path, "rb");
    if (!h) return FT_Err_Cannot_Open_Resource;
    s3eFileSeek(h, 0, S3E_FILESEEK_END);
    int32_t size = s3eFileTell(h);
    if (size <= 0) {
        s3eFileClose(h);
        return FT_Err_Cannot_Open_Stream;
    }
    stream->size = (unsigned long)size;
    // Measuring left the handle at the end. The rewind must match pos = 0, because StreamRead
    // skips its own seek when a read starts at pos.
    s3eFileSeek(h, 0, S3E_FILESEEK_SET);
    stream->descriptor.value = h;
    stream->read = StreamRead;
    stream->close = StreamClose;
    return 0;
}

FT_Error s3eFontOpenFace(FT_Library library, const char* path, FT_Long faceIndex, FT_Face* face) {
    if (!face) return FT_Err_Invalid_Argument;
    FT_Stream stream = new FT_StreamRec;
    std::memset(stream, 0, sizeof(*stream));
    FT_Error err = s3eFontStreamOpen(stream, path);
    if (err) {
        delete stream;
        return err;
    }
    // Swapped in only once the open has succeeded; on failure no file is left open and the record
    // is deleted directly above.
    stream->close = OwnedStreamClose;
    FT_Open_Args args;
    std::memset(&args, 0, sizeof(args));
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    // FreeType closes the stream itself, also when the face cannot be opened.
    return FT_Open_Face(library, &args, faceIndex, face);
}
