#pragma once
// Writes small 8-bit RGB layered documents: one record per layer with its
// channels raw or run-length (PackBits) coded, then a flat merged image.
// Used by the art generator and by the layered-image tests.
#include <cstdint>
#include <string>
#include <vector>

namespace psdgen {

struct Layer {
    std::string name;
    int32_t left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width x height x 4
    uint8_t opacity = 255;
    bool hidden = false;
    bool withAlpha = true;  // a transparency channel (-1)
    bool packBits = false;
};

class Bytes {
public:
    std::vector<uint8_t> data;
    void U8(uint32_t v) { data.push_back(uint8_t(v)); }
    void U16(uint32_t v)
    {
        U8(v >> 8);
        U8(v);
    }
    void U32(uint32_t v)
    {
        U16(v >> 16);
        U16(v & 0xFFFF);
    }
    void Text(const std::string& s) { data.insert(data.end(), s.begin(), s.end()); }
    void Append(const std::vector<uint8_t>& b) { data.insert(data.end(), b.begin(), b.end()); }
    void PutU32(size_t at, uint32_t v)
    {
        data[at] = uint8_t(v >> 24);
        data[at + 1] = uint8_t(v >> 16);
        data[at + 2] = uint8_t(v >> 8);
        data[at + 3] = uint8_t(v);
    }
};

// PackBits: repeats of three or more become runs, the rest literals.
inline std::vector<uint8_t> PackBits(const uint8_t* in, size_t n)
{
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < 128 && in[i + run] == in[i]) ++run;
        if (run >= 3) {
            out.push_back(uint8_t(int8_t(1 - int(run))));
            out.push_back(in[i]);
            i += run;
            continue;
        }
        size_t start = i, count = 0;
        while (i < n && count < 128) {
            if (i + 2 < n && in[i] == in[i + 1] && in[i] == in[i + 2]) break;
            ++i;
            ++count;
        }
        out.push_back(uint8_t(count - 1));
        out.insert(out.end(), in + start, in + start + count);
    }
    return out;
}

// One channel's data block: compression, then rows (raw or PackBits with
// the row byte counts first).
inline std::vector<uint8_t> ChannelData(const Layer& layer, int byte)
{
    Bytes b;
    b.U16(layer.packBits ? 1 : 0);
    std::vector<uint8_t> plane(size_t(layer.width) * layer.height);
    for (size_t i = 0; i < plane.size(); ++i) plane[i] = layer.rgba[i * 4 + byte];
    if (!layer.packBits) {
        b.Append(plane);
        return b.data;
    }
    std::vector<std::vector<uint8_t>> rows;
    for (int32_t y = 0; y < layer.height; ++y) rows.push_back(PackBits(&plane[size_t(y) * layer.width], layer.width));
    for (const auto& r : rows) b.U16(uint32_t(r.size()));
    for (const auto& r : rows) b.Append(r);
    return b.data;
}

inline std::vector<uint8_t> WritePsd(int32_t width, int32_t height, const std::vector<Layer>& layers,
                                     bool negativeCount = false)
{
    Bytes b;
    b.Text("8BPS");
    b.U16(1);
    for (int i = 0; i < 6; ++i) b.U8(0);
    b.U16(3);
    b.U32(uint32_t(height));
    b.U32(uint32_t(width));
    b.U16(8);
    b.U16(3);  // RGB
    b.U32(0);  // colour-mode data
    b.U32(0);  // image resources
    size_t sectionAt = b.data.size();
    b.U32(0);
    size_t infoAt = b.data.size();
    b.U32(0);
    int16_t count = int16_t(layers.size());
    b.U16(uint16_t(negativeCount ? -count : count));
    std::vector<std::vector<std::vector<uint8_t>>> channelData;
    for (const Layer& l : layers) {
        std::vector<std::pair<int16_t, int>> channels = {{0, 0}, {1, 1}, {2, 2}};
        if (l.withAlpha) channels.insert(channels.begin(), {-1, 3});
        std::vector<std::vector<uint8_t>> data;
        b.U32(uint32_t(l.top));
        b.U32(uint32_t(l.left));
        b.U32(uint32_t(l.top + l.height));
        b.U32(uint32_t(l.left + l.width));
        b.U16(uint32_t(channels.size()));
        for (const auto& [id, byte] : channels) {
            data.push_back(ChannelData(l, byte));
            b.U16(uint16_t(id));
            b.U32(uint32_t(data.back().size()));
        }
        channelData.push_back(data);
        b.Text("8BIM");
        b.Text("norm");
        b.U8(l.opacity);
        b.U8(0);
        b.U8(l.hidden ? 2 : 0);
        b.U8(0);
        std::vector<uint8_t> name(1, uint8_t(l.name.size()));
        name.insert(name.end(), l.name.begin(), l.name.end());
        while (name.size() % 4) name.push_back(0);
        b.U32(uint32_t(8 + name.size()));
        b.U32(0);  // layer mask
        b.U32(0);  // blending ranges
        b.Append(name);
    }
    for (const auto& layerData : channelData)
        for (const auto& d : layerData) b.Append(d);
    if ((b.data.size() - infoAt) % 2) b.U8(0);
    b.PutU32(infoAt, uint32_t(b.data.size() - infoAt - 4));
    b.U32(0);  // global layer mask
    b.PutU32(sectionAt, uint32_t(b.data.size() - sectionAt - 4));
    // The flat image: planar white, run-length coded so that it stays small.
    b.U16(1);
    std::vector<uint8_t> white(size_t(width), 255);
    std::vector<uint8_t> row = PackBits(white.data(), white.size());
    for (int i = 0; i < height * 3; ++i) b.U16(uint32_t(row.size()));
    for (int i = 0; i < height * 3; ++i) b.Append(row);
    return b.data;
}

}  // namespace psdgen
