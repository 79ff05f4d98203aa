/*
 * Opens fonts with FreeType through streams that read from the file module's drives. The fixture
 * puts a shipped font on the rom drive and starts the library; each test then opens a face or a
 * bare stream and uses the count of open files to check that the handle is given back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/s3eFont.h"
#include "tests/platform/FileDrivesFixture.h"

namespace {

class FontStream : public FileDrivesTest {
protected:
    void SetUp() override {
        FileDrivesTest::SetUp();
        civtest::WriteFile(Rom("Fonts/DejaVuSans.ttf"), civtest::ReadFile(civtest::DataDir() + "/Fonts/DejaVuSans.ttf"));
        ASSERT_EQ(0, FT_Init_FreeType(&m_lib));
    }
    // The library goes first: it closes faces a failed test left open, and their streams still
    // need the file module.
    void TearDown() override {
        FT_Done_FreeType(m_lib);
        FileDrivesTest::TearDown();
    }
    FT_Library m_lib = nullptr;
};

TEST_F(FontStream, ShippedFontLoadsFromTheDrivesAndRenders) {
    FT_Face face = nullptr;
    ASSERT_EQ(0, s3eFontOpenFace(m_lib, "Fonts/DejaVuSans.ttf", 0, &face));
    EXPECT_STREQ("DejaVu Sans", face->family_name);
    // The face reads from its file on demand, so the handle stays open until FT_Done_Face.
    EXPECT_EQ(1, s3eFileOpenCount());
    ASSERT_EQ(0, FT_Set_Pixel_Sizes(face, 0, 24));
    ASSERT_EQ(0, FT_Load_Char(face, 'A', FT_LOAD_RENDER));
    EXPECT_GT(face->glyph->bitmap.width, 0u);
    FT_Done_Face(face);
    EXPECT_EQ(0, s3eFileOpenCount());
}

TEST_F(FontStream, FailuresLeaveNoHandleOpen) {
    civtest::WriteFile(Rom("Fonts/empty.ttf"), "");
    civtest::WriteFile(Rom("Fonts/junk.ttf"), std::string(100, 'j'));
    FT_Face face = nullptr;
    EXPECT_EQ(FT_Err_Cannot_Open_Stream, s3eFontOpenFace(m_lib, "Fonts/empty.ttf", 0, &face));
    EXPECT_EQ(FT_Err_Cannot_Open_Resource, s3eFontOpenFace(m_lib, "Fonts/none.ttf", 0, &face));
    EXPECT_EQ(S3E_FILE_ERR_NOT_FOUND, s3eFileGetError());
    // Junk opens well as a stream and is refused only when FreeType looks for a font format, so
    // just a non-zero result is expected.
    EXPECT_NE(0, s3eFontOpenFace(m_lib, "rom://Fonts/junk.ttf", 0, &face));
    EXPECT_EQ(0, s3eFileOpenCount());
    EXPECT_EQ(FT_Err_Invalid_Stream_Handle, s3eFontStreamOpen(nullptr, "x"));
}

TEST_F(FontStream, SeekOnlyRequestsStopAtTheEnd) {
    civtest::WriteFile(Rom("f.bin"), "0123456789");
    FT_StreamRec stream;
    std::memset(&stream, 0, sizeof(stream));
    ASSERT_EQ(0, s3eFontStreamOpen(&stream, "f.bin"));
    EXPECT_EQ(10u, stream.size);
    // With a count of 0 the call only seeks and returns 0 for success. Offset 10, just past the
    // last byte, is allowed; 11 is not. With a count it returns the bytes read.
    EXPECT_EQ(0u, stream.read(&stream, 10, nullptr, 0));
    EXPECT_EQ(1u, stream.read(&stream, 11, nullptr, 0));
    unsigned char buf[4];
    EXPECT_EQ(4u, stream.read(&stream, 6, buf, 4));
    EXPECT_EQ(0, std::memcmp(buf, "6789", 4));
    stream.close(&stream);
    EXPECT_EQ(0u, stream.size);
    EXPECT_EQ(0, s3eFileOpenCount());
    FT_Memory mem = s3eFontNewMemory();
    ASSERT_NE(nullptr, mem);
    void* p = mem->alloc(mem, 16);
    p = mem->realloc(mem, 16, 64, p);
    mem->free(mem, p);
    s3eFontDoneMemory(mem);
}

}  // namespace
