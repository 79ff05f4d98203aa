// Makes the program's pictures at build time: one picture per manifest line,
// drawn with cairo from the designs of this folder (docs/art.md tells the
// palette and the style), written below the output folder at the path the
// program names. Lines are
//     <path> <kind> <width> <height> [key=value ...] [layer ...]
// ('#' starts a comment); `imagegen --kinds` lists the kinds. The output
// depends only on the line, the designs and the fonts: pictures whose line,
// generator and fonts are unchanged since the last run (the cache file) are
// not drawn again, and the rest are drawn on several threads.
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/imagegen/Art.h"
#include "tools/imagegen/ImageFiles.h"
#include "tools/imagegen/PsdWriter.h"

namespace fs = std::filesystem;

namespace {

// One manifest line on its way through a run: ReadManifest checks it and fills it, main hashes
// line into the cache key and shares the entries with the drawing threads, and Make turns spec
// into a file. The checks all happen while reading, so later steps use the kind and the path
// without testing them again. Nothing changes an entry once the manifests are read, so the threads
// can read the list without a lock.
struct Entry {
    art::Spec spec;
    std::string line;    // as written, comments and extra blanks dropped
    std::string origin;  // file:line
};

// Folds in one byte at a time, wrapping at 64 bits. Passing an earlier result as h goes on from
// it: Fnv64("cd", Fnv64("ab")) equals Fnv64("abcd"). The bytes are taken as unsigned so that
// values above 127 are not sign-extended into the high bits.
uint64_t Fnv64(const std::string& s, uint64_t h = 1469598103934665603ull)
{
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// A file that cannot be opened gives an empty string, with no message.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keeps a picture below the output folder: an absolute path, a backslash, or an empty, "." or ".."
// part between slashes is refused. "Menu/Back.png" passes, "Menu/../Back.png" and "Menu//Back.png"
// do not.
bool SafePath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

// Reads one manifest; false when a line is bad (each named on stderr).
bool ReadManifest(const std::string& file, std::vector<Entry>& entries)
{
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "imagegen: cannot read %s\n", file.c_str());
        return false;
    }
    // A bad line clears this and the reading goes on, so that one run reports the bad lines
    // together.
    bool ok = true;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const size_t hash = line.find('#');
        // The cut comes before the splitting into words, so a '#' ends the line even in the middle
        // of a value: "text=No#1" reads as "text=No".
        if (hash != std::string::npos) line.resize(hash);
        std::stringstream words(line);
        Entry e;
        e.origin = file + ":" + std::to_string(number);
        // A line that is blank, or was only a comment, ends here without an error.
        if (!(words >> e.spec.path)) continue;
        std::string w, h;
        if (!(words >> e.spec.kind >> w >> h)) {
            std::fprintf(stderr, "imagegen: %s: a line needs <path> <kind> <width> <height>\n", e.origin.c_str());
            ok = false;
            continue;
        }
        // atoi gives 0 for a word that does not begin with a number, so such a size is caught by
        // the range check below.
        e.spec.w = std::atoi(w.c_str());
        e.spec.h = std::atoi(h.c_str());
        if (e.spec.w <= 0 || e.spec.h <= 0 || e.spec.w > 4096 || e.spec.h > 4096 || !SafePath(e.spec.path)) {
            std::fprintf(stderr, "imagegen: %s: bad size or path\n", e.origin.c_str());
            ok = false;
            continue;
        }
        // Joined again with single blanks, since this text goes into the cache key: moving columns
        // or editing a comment does not redraw the picture, while any changed word does.
        e.line = e.spec.path + " " + e.spec.kind + " " + w + " " + h;
        for (std::string word; words >> word;) {
            e.line += " " + word;
            const size_t eq = word.find('=');
            // Only the first '=' splits, so "text=A=B" sets text to "A=B", and a key given twice
            // keeps its last value. A word without '=' or beginning with it goes to words, which
            // WriteLayered reads as the layers.
            if (eq != std::string::npos && eq > 0) e.spec.params[word.substr(0, eq)] = word.substr(eq + 1);
            else e.spec.words.push_back(word);
        }
        // Must come before the kind is looked up, so that the checks and Make see the spec as this
        // call leaves it. The cache key still rests on the words as written, as e.line is already
        // complete.
        art::MapOlderKind(e.spec);
        const art::KindInfo* kind = art::FindKind(e.spec.kind);
        const bool layered = fs::path(e.spec.path).extension() == ".psd";
        // Make calls kind.layer for a .psd and kind.draw for the rest without testing the pointer,
        // so a kind lacking the needed one has to be refused here.
        if (!kind || (layered && !kind->layer) || (!layered && !kind->draw)) {
            std::fprintf(stderr, "imagegen: %s: no kind '%s'%s\n", e.origin.c_str(), e.spec.kind.c_str(),
                         layered ? " for a layered document" : "");
            ok = false;
            continue;
        }
        // A misspelt drawing would be left out silently: it fails the line.
        bool motifs = true;
        for (const char* key : {"motif", "emblem", "icon"}) {
            const std::string name = e.spec.Get(key);
            if (!name.empty() && !art::HasMotif(name)) {
                std::fprintf(stderr, "imagegen: %s: no motif '%s'\n", e.origin.c_str(), name.c_str());
                motifs = false;
            }
        }
        if (!motifs) {
            ok = false;
            continue;
        }
        entries.push_back(std::move(e));
    }
    return ok;
}

bool WritePicture(const std::string& file, art::Canvas& canvas, bool jpeg)
{
    std::vector<uint8_t> rgba = canvas.Rgba();
    if (jpeg) {
        // JPEG has no alpha, so the first three of each pixel's four bytes are copied: a 100 by 50
        // picture shrinks from 20000 bytes to 15000.
        std::vector<uint8_t> rgb(size_t(canvas.w) * size_t(canvas.h) * 3);
        for (size_t i = 0; i < size_t(canvas.w) * size_t(canvas.h); ++i) std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
        return imagegen::WriteJpegFile(file, canvas.w, canvas.h, 3, rgb, 88);
    }
    imagegen::PngLayout layout;
    layout.width = canvas.w;
    layout.height = canvas.h;
    // A canvas without transparency is stored without its alpha channel, a quarter less data to
    // compress.
    if (canvas.Opaque()) {
        layout.colorType = PNG_COLOR_TYPE_RGB;
        layout.rows.resize(size_t(canvas.w) * size_t(canvas.h) * 3);
        for (size_t i = 0; i < size_t(canvas.w) * size_t(canvas.h); ++i)
            std::memcpy(&layout.rows[i * 3], &rgba[i * 4], 3);
    } else {
        layout.colorType = PNG_COLOR_TYPE_RGBA;
        layout.rows = std::move(rgba);
    }
    // Quick to write: one filter, light compression (the pictures are made
    // at every clean build; packing them into pages comes later).
    layout.compression = 1;
    layout.filters = PNG_FILTER_SUB;
    return imagegen::WritePngFile(file, layout);
}

// Layers no side of which is longer than this are also written as pictures of
// their own, "<document minus .psd>/<layer>.png", for the texture pages
// (tools/pagepack packs them; the layered-image reader takes a layer from its
// page when it is there).
constexpr int kLayerPictureMaxSide = 512;

// The document's extension is dropped to make a folder: "Menu/Main.psd" with the layer "Button"
// gives "Menu/Main/Button.png".
std::string LayerPicturePath(const fs::path& document, const std::string& layer)
{
    fs::path folder = document;
    folder.replace_extension();
    return (folder / (layer + ".png")).string();
}

// Draws each layer word on a canvas of its own and gathers the pixels for one document, in the
// order of the words. The document goes to file, the temporary name, but the layer pictures are
// named after target: taken from "Main.psd.part", their folder would be "Main.psd", the document's
// own path.
bool WriteLayered(const std::string& file, const fs::path& target, const art::Spec& spec, const art::KindInfo& kind)
{
    std::vector<psdgen::Layer> layers;
    for (const std::string& word : spec.words) {
        // A word reads name:left:top:width:height with an optional ":hidden", so
        // "Button:10:20:120:40:hidden" is a hidden layer of 120 by 40 at 10, 20. Fewer than five
        // parts fail the whole document.
        std::vector<std::string> parts;
        std::stringstream ss(word);
        for (std::string part; std::getline(ss, part, ':');) parts.push_back(part);
        if (parts.size() < 5) {
            std::fprintf(stderr, "imagegen: %s: bad layer '%s'\n", spec.path.c_str(), word.c_str());
            return false;
        }
        psdgen::Layer l;
        l.name = parts[0];
        l.left = std::atoi(parts[1].c_str());
        l.top = std::atoi(parts[2].c_str());
        l.width = std::atoi(parts[3].c_str());
        l.height = std::atoi(parts[4].c_str());
        l.hidden = parts.size() > 5 && parts[5] == "hidden";
        l.packBits = true;
        if (l.width <= 0 || l.height <= 0 || l.width > 4096 || l.height > 4096) {
            std::fprintf(stderr, "imagegen: %s: bad layer size '%s'\n", spec.path.c_str(), word.c_str());
            return false;
        }
        art::Canvas canvas(l.width, l.height);
        kind.layer(canvas, spec, l.name);
        if (l.width <= kLayerPictureMaxSide && l.height <= kLayerPictureMaxSide) {
            // The name becomes a file name here, so a slash would lead to another folder and a dot
            // would look like an extension. Larger layers get no picture and skip this check.
            if (l.name.empty() || l.name.find_first_of("/\\.") != std::string::npos) {
                std::fprintf(stderr, "imagegen: %s: layer name '%s' cannot name a picture\n", spec.path.c_str(),
                             l.name.c_str());
                return false;
            }
            const std::string picture = LayerPicturePath(target, l.name);
            std::error_code ec;
            fs::create_directories(fs::path(picture).parent_path(), ec);
            if (!WritePicture(picture + ".part", canvas, false)) return false;
            fs::rename(picture + ".part", picture, ec);
            if (ec) return false;
        }
        l.rgba = canvas.Rgba();
        layers.push_back(std::move(l));
    }
    const std::vector<uint8_t> bytes = psdgen::WritePsd(spec.w, spec.h, layers);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// Runs on several threads at once, one entry to each call. Files are touched through error codes
// and not exceptions, because an exception leaving a thread would end the program. A folder that
// cannot be made shows up as a failed write.
bool Make(const std::string& outDir, const Entry& e)
{
    const fs::path target = fs::path(outDir) / e.spec.path;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const art::KindInfo& kind = *art::FindKind(e.spec.kind);
    const std::string ext = target.extension().string();
    // Written beside the target and renamed over it, so a cut run leaves no half picture.
    const std::string temporary = target.string() + ".part";
    bool ok;
    if (ext == ".psd") {
        ok = WriteLayered(temporary, target, e.spec, kind);
    } else {
        art::Canvas canvas(e.spec.w, e.spec.h);
        // "height=" draws the picture lower, centred in its height with clear
        // space above and below: a slider's track that must not reach over
        // the texts the program places close above and below it.
        const double height = std::clamp(e.spec.Num("height", 1), 0.05, 1.0);
        if (height < 1) {
            // The kind draws on a smaller canvas as if that were the whole picture, so its
            // proportions follow the lower height. With h 64 and height=0.3 the inner height is
            // 19, placed 23 pixels down (22.5 rounded).
            art::Spec inner = e.spec;
            inner.h = std::max(1, int(std::lround(e.spec.h * height)));
            art::Canvas drawn(inner.w, inner.h);
            kind.draw(drawn, inner);
            cairo_set_source_surface(canvas.cr, drawn.surface, 0, std::round((e.spec.h - inner.h) / 2.0));
            cairo_paint(canvas.cr);
        } else {
            kind.draw(canvas, e.spec);
        }
        // The format follows the target's extension, as the temporary name ends in ".part".
        // Whatever is neither .psd nor JPEG is written as PNG.
        ok = WritePicture(temporary, canvas, ext == ".jpg" || ext == ".jpeg");
    }
    if (ok) fs::rename(temporary, target, ec);
    if (!ok || ec) {
        fs::remove(temporary, ec);
        std::fprintf(stderr, "imagegen: %s: cannot write %s\n", e.origin.c_str(), target.string().c_str());
        return false;
    }
    return true;
}

// What every picture's drawing depends on besides its line: this program and the fonts.
std::string Salt(const std::string& fontDir)
{
    // Hashes the running executable itself, so a rebuild that changes the program redraws every
    // picture. The fonts are added by name and size, and sorted below because a folder is listed
    // in no fixed order.
    std::string salt = std::to_string(Fnv64(ReadFile("/proc/self/exe")));
    std::error_code ec;
    std::vector<std::string> fonts;
    for (const auto& f : fs::directory_iterator(fontDir, ec))
        if (f.path().extension() == ".ttf")
            fonts.push_back(f.path().filename().string() + ":" + std::to_string(f.file_size(ec)));
    std::sort(fonts.begin(), fonts.end());
    for (const std::string& f : fonts) salt += " " + f;
    return salt;
}

// A contact sheet: every drawn picture whose path starts with the prefix, in
// a grid of cells with its name under it, on the paper colour (a check
// pattern shows transparency).
int Sheet(const std::string& outDir, const std::vector<Entry>& entries, const std::string& prefix,
          const std::string& file)
{
    // Holds pointers into entries, so that list must not change while the sheet is made. Only PNG
    // files are taken, as they are loaded back with cairo's PNG reader.
    std::vector<const Entry*> chosen;
    for (const Entry& e : entries)
        if (e.spec.path.rfind(prefix, 0) == 0 && fs::path(e.spec.path).extension() == ".png") chosen.push_back(&e);
    if (chosen.empty()) return 1;
    const int cell = 200, label = 28, columns = 8;
    // Rounds up: 9 pictures in 8 columns need (9 + 7) / 8 = 2 rows.
    const int rows = int((chosen.size() + columns - 1) / columns);
    art::Canvas sheet(columns * cell, rows * (cell + label));
    cairo_t* cr = sheet.cr;
    cairo_set_source_rgb(cr, 0.55, 0.5, 0.45);
    cairo_paint(cr);
    for (size_t i = 0; i < chosen.size(); ++i) {
        const double x = double(i % columns) * cell, y = double(i / columns) * (cell + label);
        for (int cy = 0; cy < cell; cy += 20)
            for (int cx = 0; cx < cell; cx += 20) {
                cairo_rectangle(cr, x + cx, y + cy, 20, 20);
                // Neighbouring squares differ: offsets 20, 0 give 1, the lighter grey, and 20, 20
                // give 2, the darker.
                if (((cx + cy) / 20) % 2) cairo_set_source_rgb(cr, 0.62, 0.6, 0.56);
                else cairo_set_source_rgb(cr, 0.5, 0.48, 0.44);
                cairo_fill(cr);
            }
        cairo_surface_t* picture =
            cairo_image_surface_create_from_png((fs::path(outDir) / chosen[i]->spec.path).string().c_str());
        // A picture that cannot be loaded leaves its cell with only the checks and the name.
        if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
            const double pw = cairo_image_surface_get_width(picture), ph = cairo_image_surface_get_height(picture);
            // Shrinks to fit with a margin of 4 on each side but never enlarges: 400 by 300 gets
            // min(1, 0.48, 0.64) = 0.48 and is shown as 192 by 144.
            const double k = std::min(1.0, std::min((cell - 8) / pw, (cell - 8) / ph));
            cairo_save(cr);
            cairo_translate(cr, x + (cell - pw * k) / 2, y + (cell - ph * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(picture);
        const std::string name = fs::path(chosen[i]->spec.path).stem().string();
        const double size = art::FitText(cr, name, art::kSansFont, cell - 6, label - 8, 16);
        art::DrawText(cr, name, art::kSansFont, size, x + cell / 2.0, y + cell + label / 2.0, {1, 1, 1, 1});
    }
    cairo_surface_write_to_png(sheet.surface, file.c_str());
    return 0;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: imagegen --out <folder> [--fonts <folder>] [--cache <file>] [--stamp <file>] [--jobs <n>]\n"
                 "                [--sheet <png> <path prefix>] <manifest>...\n"
                 "       imagegen --kinds | --motifs\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    art::RegisterAllKinds();
    std::string outDir, fontDir, cacheFile, stampFile, sheetPrefix, sheetFile;
    std::vector<std::string> manifests;
    // hardware_concurrency may return 0 when it does not know, hence the lower bound of 1. The
    // limit of 8 holds for this default only; --jobs replaces it.
    unsigned jobs = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves i past it, so that the loop does not read the value as
        // an option or a manifest. False when nothing follows.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string n;
        if (a == "--kinds") {
            for (const std::string& k : art::KindNames()) std::printf("%s\n", k.c_str());
            return 0;
        } else if (a == "--motifs") {
            for (const std::string& m : art::MotifNames()) std::printf("%s\n", m.c_str());
            return 0;
        } else if (a == "--out") {
            if (!value(outDir)) return Usage();
        } else if (a == "--fonts") {
            if (!value(fontDir)) return Usage();
        } else if (a == "--cache") {
            if (!value(cacheFile)) return Usage();
        } else if (a == "--stamp") {
            if (!value(stampFile)) return Usage();
        } else if (a == "--sheet") {
            // The order of the two calls is the order on the command line: the sheet's file first,
            // then the path prefix.
            if (!value(sheetFile) || !value(sheetPrefix)) return Usage();
        } else if (a == "--jobs") {
            if (!value(n) || std::atoi(n.c_str()) <= 0) return Usage();
            jobs = unsigned(std::atoi(n.c_str()));
        } else if (a.rfind("--", 0) == 0) {
            return Usage();
        } else {
            manifests.push_back(a);
        }
    }
    if (outDir.empty() || manifests.empty()) return Usage();
    if (fontDir.empty()) fontDir = outDir + "/Fonts";
    art::SetFontFolder(fontDir);

    std::vector<Entry> entries;
    bool ok = true;
    // ReadManifest stands before && so that it runs for every manifest even after one has failed.
    for (const std::string& m : manifests) ok = ReadManifest(m, entries) && ok;
    // Each path may be named once in all manifests together: two threads drawing the same path
    // would write the same temporary file.
    std::map<std::string, std::string> seen;
    for (const Entry& e : entries) {
        auto [it, added] = seen.emplace(e.spec.path, e.origin);
        if (!added) {
            std::fprintf(stderr, "imagegen: %s: %s is named already at %s\n", e.origin.c_str(), e.spec.path.c_str(),
                         it->second.c_str());
            ok = false;
        }
    }
    // Nothing is drawn unless every line is good.
    if (!ok) return 1;

    // The cache: each picture's key as of the run that made it.
    const std::string salt = Salt(fontDir);
    std::map<std::string, std::string> cached;
    if (!cacheFile.empty()) {
        std::ifstream in(cacheFile);
        for (std::string key, path; in >> key >> path;) cached[path] = key;
    }
    std::vector<std::string> keys(entries.size());
    std::vector<size_t> todo;
    for (size_t i = 0; i < entries.size(); ++i) {
        char buffer[32];
        // The salt is hashed first and the line goes on from it, so a change in either gives a new
        // key. The key is 16 hex digits without blanks, which lets the cache be read back word by
        // word.
        std::snprintf(buffer, sizeof buffer, "%016llx", (unsigned long long)Fnv64(entries[i].line, Fnv64(salt)));
        keys[i] = buffer;
        auto it = cached.find(entries[i].spec.path);
        std::error_code ec;
        // Drawn when the path is new, when its key has changed, or when the file is gone from the
        // output folder although the cache knows it.
        if (it == cached.end() || it->second != keys[i] || !fs::exists(fs::path(outDir) / entries[i].spec.path, ec))
            todo.push_back(i);
    }
    // The largest first, so that the threads end together.
    std::stable_sort(todo.begin(), todo.end(), [&](size_t a, size_t b) {
        // Compares areas, widened to 64 bits before multiplying. Equal areas keep the manifests'
        // order through the stable sort.
        return int64_t(entries[a].spec.w) * entries[a].spec.h > int64_t(entries[b].spec.w) * entries[b].spec.h;
    });
    std::atomic<size_t> next{0};
    std::atomic<int> failed{0};
    // One char for each entry and not vector<bool>, whose packed bits share bytes: threads may
    // write different chars at the same time without a lock.
    std::vector<char> made(entries.size(), 0);
    auto work = [&] {
        for (size_t k; (k = next.fetch_add(1)) < todo.size();) {
            const size_t i = todo[k];
            if (Make(outDir, entries[i])) made[i] = 1;
            else ++failed;
        }
    };
    std::vector<std::thread> threads;
    // Counts from 1 because this thread works too: 4 jobs start 3 threads, and 2 pictures to draw
    // start only 1. With nothing to draw none is started and work returns at once.
    for (unsigned t = 1; t < std::min<unsigned>(jobs, unsigned(std::max<size_t>(1, todo.size()))); ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();

    if (!cacheFile.empty()) {
        // Keeps the keys of pictures that were up to date or drawn well just now. A failed one
        // loses its key and is tried again next time, and paths no longer in the manifests drop
        // out. This comes before the exit on failure, so the pictures that succeeded are not drawn
        // again.
        std::vector<char> drawn(entries.size(), 0);
        for (size_t i : todo) drawn[i] = 1;
        std::ofstream out(cacheFile + ".part");
        for (size_t i = 0; i < entries.size(); ++i)
            if (made[i] || !drawn[i]) out << keys[i] << " " << entries[i].spec.path << "\n";
        out.close();
        std::error_code ec;
        fs::rename(cacheFile + ".part", cacheFile, ec);
    }
    if (failed) {
        std::fprintf(stderr, "imagegen: %d pictures failed\n", int(failed));
        return 1;
    }
    if (!sheetFile.empty() && Sheet(outDir, entries, sheetPrefix, sheetFile) != 0) {
        std::fprintf(stderr, "imagegen: no pictures below %s\n", sheetPrefix.c_str());
        return 1;
    }
    // Written last, so a run that failed before this point leaves the stamp untouched.
    if (!stampFile.empty())
        std::ofstream(stampFile) << entries.size() << " pictures, " << todo.size() << " drawn\n";
    return 0;
}
