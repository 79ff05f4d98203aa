// soundgen <clip list> <output folder> <stamp file>
// Writes one short Ogg Vorbis clip per line of the list: a tone gliding from
// one frequency to another with a soft start and end (see the list's head).
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Turns a text list into Ogg Vorbis files, one synthesized tone per entry. The main loop parses
// and checks an entry, has the whole clip encoded in memory, then writes it out under the entry's
// name. Samples pass through the Vorbis encoder as blocks, then packets, then Ogg pages, which are
// appended to one string. The first bad entry or failed clip ends the run with code 1, leaving
// earlier clips on disk but the stamp unwritten.
constexpr int kRate = 22050;

void Append(std::string& out, const ogg_page& page)
{
    // The page points into buffers owned by the Ogg stream, which later calls on it may reuse, so
    // both parts are copied at once.
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

// Mono; the same bytes every run (fixed serial).
std::string Encode(float from, float to, int ms, float volume)
{
    // With ms at most 3000 the product stays within int (66,150,000); 500 ms gives 11025 frames.
    const int frames = kRate * ms / 1000;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.3f) != 0) {
        vorbis_info_clear(&vi);
        // An empty string is the failure signal that main tests for.
        return {};
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 4711);
    std::string out;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing, rather than pageout, forces the three headers out now, so audio starts on a fresh
    // page as Vorbis requires.
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) Append(out, page);

    double phase = 0;
    const int chunk = 1024;
    for (int done = 0;;) {
        // 2500 frames go in as 1024, 1024 and 452, then a last pass has n = 0.
        const int n = frames - done < chunk ? frames - done : chunk;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i) {
                const float t = float(done + i) / float(frames);
                const float f = from + (to - from) * t;
                // Summing the phase keeps the wave continuous while the frequency changes with
                // each sample.
                phase += 2.0 * M_PI * f / kRate;
                // A soft start and a fading tail, so no clip clicks.
                const float envelope = std::min(1.0f, t * 20.0f) * (1.0f - t) * (1.0f - t);
                // The envelope peaks near t = 0.05; at t = 0.5 it is 0.25.
                buffer[0][i] = volume * envelope * float(std::sin(phase));
            }
        }
        // Writing 0 samples marks the end of the stream, so the final pass must get here and drain
        // the remaining blocks before the break.
        vorbis_analysis_wrote(&vd, n);
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) Append(out, page);
            }
        }
        if (n <= 0) break;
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: soundgen <clip list> <output folder> <stamp file>\n");
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::fprintf(stderr, "soundgen: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string folder = argv[2];
    std::string line;
    int count = 0;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        float from = 0, to = 0, volume = 0;
        int ms = 0;
        if (!(fields >> name >> from >> to >> ms >> volume) || name.find('/') != std::string::npos || ms <= 0 ||
            ms > 3000) {
            std::fprintf(stderr, "soundgen: bad line: %s\n", line.c_str());
            return 1;
        }
        const std::string bytes = Encode(from, to, ms, volume);
        std::ofstream file(folder + "/" + name, std::ios::binary);
        if (bytes.empty() || !(file << bytes)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", name.c_str());
            return 1;
        }
        ++count;
    }
    // Reached only when no entry failed.
    std::ofstream(argv[3]) << count << " clips\n";
    return 0;
}
