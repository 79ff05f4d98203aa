#pragma once
// Writes PNG files of any layout libpng takes and baseline JPEG files
// (grey, RGB, or CMYK stored inverted as Adobe does): the generated art,
// and the many layouts the decoder tests need.
#include <png.h>
#include <stdio.h>
#include <jpeglib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace imagegen {

struct PngLayout {
    int width = 2, height = 2;
    int colorType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> rows;         // packed rows as libpng takes them
    std::vector<png_color> palette;    // for palette images
    std::vector<uint8_t> transparency; // tRNS entries
    int compression = -1;              // zlib level; -1 is libpng's default
    int filters = -1;                  // PNG_FILTER_* flags to try; -1 is libpng's choice
};

inline bool WritePngFile(const std::string& path, const PngLayout& layout)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return false;
    }
    png_init_io(png, f);
    if (layout.compression >= 0) png_set_compression_level(png, layout.compression);
    if (layout.filters >= 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, layout.filters);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty()) png_set_PLTE(png, info, layout.palette.data(), int(layout.palette.size()));
    if (!layout.transparency.empty())
        png_set_tRNS(png, info, layout.transparency.data(), int(layout.transparency.size()), nullptr);
    png_write_info(png, info);
    if (layout.bitDepth == 16) png_set_swap(png);  // rows are given little-endian
    size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> pointers(layout.height);
    for (int y = 0; y < layout.height; ++y) pointers[y] = const_cast<uint8_t*>(layout.rows.data()) + y * rowBytes;
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return true;
}

// components 1 (grey), 3 (RGB) or 4 (CMYK, stored inverted as Adobe does).
inline bool WriteJpegFile(const std::string& path, int width, int height, int components,
                          const std::vector<uint8_t>& pixels, int quality = 100)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    if (components == 4) jpeg_set_colorspace(&cinfo, JCS_CMYK);
    cinfo.write_Adobe_marker = components == 4;
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < height; ++y) {
        JSAMPROW row = const_cast<uint8_t*>(pixels.data()) + size_t(y) * width * components;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    fclose(f);
    return true;
}

}  // namespace imagegen
