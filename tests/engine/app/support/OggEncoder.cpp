/*
 * Encodes a sine tone to Ogg Vorbis in memory and can save it to a host file. Data goes from float
 * samples through Vorbis analysis into packets, which the Ogg stream gathers into pages that
 * Append adds to the result. The three header packets must go in before the audio, and the encoder
 * state is cleared in the reverse order of its setup.
 */
#include "tests/engine/app/support/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>

#include "tests/support/TestSupport.h"

namespace civtest {

namespace {

void Append(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

}  // namespace

std::string EncodeOggTone(int channels, int rate, int frames, float frequency)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Settings the encoder rejects give an empty string, which WriteOggTone turns into false.
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.1f) != 0) {
        vorbis_info_clear(&vi);
        return {};
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 12345);  // fixed serial: the same bytes every run

    std::string out;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing closes the header pages at once, so the audio starts on a new page, as Vorbis in
    // Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) Append(out, page);

    const int chunk = 1024;
    // The test is <= so that one more pass runs with n = 0 after the last samples: 2500 frames go
    // in as 1024, 1024, 452 and 0.
    for (int done = 0; done <= frames;) {
        int n = frames - done < chunk ? frames - done : chunk;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = 0.25f * std::sin(2.0f * 3.14159265f * frequency * float(done + i) / float(rate));
        }
        // The final block, with its end-of-stream mark, comes out only after this call with 0.
        vorbis_analysis_wrote(&vd, n);  // 0 marks the end
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) Append(out, page);
            }
        }
        if (n == 0) break;
        done += n;
    }
    while (ogg_stream_flush(&os, &page)) Append(out, page);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

bool WriteOggTone(const std::string& path, int channels, int rate, int frames)
{
    std::string bytes = EncodeOggTone(channels, rate, frames);
    if (bytes.empty()) return false;
    WriteFile(path, bytes);
    return FileExists(path);
}

}  // namespace civtest
