// Packs the small PNG pictures that tools/imagegen drew into texture pages,
// so that pictures drawn together come from one GPU texture and the renderer
// draws them in one call. The pictures of one list (data/images-src/<area>.txt)
// and one folder (its first two levels) share pages: a screen shows the
// pictures of a few folders, and a page loaded for one picture should not
// bring in another screen's. Each picture keeps a border of its own edge
// pixels repeated outward, so filtering at its edges never reads a neighbour.
// Writes <data>/pages/<area>_<n>.png and <data>/pages/index.txt, one line a
// picture: "<name> <page> <x> <y> <width> <height>". The pictures stay where
// they are: the program falls back to them when a page cannot serve.
// A list given as <list.txt>:<folder>[,<folder>...] gives only the pictures
// of those folders (first two levels, as above) to the pages: of a list the
// table shows a few pictures of, the folders it shows all of.
// An atlas (--atlas <name>=<list.txt>:<folders>) is one page of its own that a
// screen loads by name: <data>/<name>.png and <data>/<name>.pack, one line a
// picture, "<name> <x> <y> <width> <height>" (the engine's atlas description).
//
//     pagepack --data <folder> [--max-side N] [--stamp <file>] [--atlas <name>=<list.txt>:<folders>] ...
//              <list.txt>[:<folders>] ...
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/pagepack/Packing.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPageSide = 2048;  // within every OpenGL 3.3 driver's limit
constexpr int kBorder = 2;

struct Picture {
    std::string name;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
};

// True when the name ends in the extension (".png"), in any case.
bool HasExtension(const std::string& name, const char* extension)
{
    const size_t n = std::strlen(extension);
    if (name.size() < n) return false;
    std::string tail = name.substr(name.size() - n);
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == extension;
}

bool ReadPng(const fs::path& path, Picture& picture)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

bool WritePng(const fs::path& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    const fs::path partial = path.string() + ".part";
    if (!png_image_write_to_file(&image, partial.c_str(), 0, rgba.data(), 0, nullptr)) return false;
    std::error_code error;
    fs::rename(partial, path, error);
    return !error;
}

// The picture at (x, y) of the page, its edge pixels repeated border pixels outward.
void Place(std::vector<uint8_t>& page, int pageWidth, int pageHeight, const Picture& picture, int x, int y, int border)
{
    for (int row = -border; row < picture.height + border; ++row) {
        const int py = y + row;
        if (py < 0 || py >= pageHeight) continue;
        const int sy = std::clamp(row, 0, picture.height - 1);
        for (int column = -border; column < picture.width + border; ++column) {
            const int px = x + column;
            if (px < 0 || px >= pageWidth) continue;
            const int sx = std::clamp(column, 0, picture.width - 1);
            std::memcpy(&page[(size_t(py) * pageWidth + px) * 4], &picture.rgba[(size_t(sy) * picture.width + sx) * 4], 4);
        }
    }
}

// The first two levels of the picture's folder ("GameScene/pie" of
// "GameScene/pie/a.png", "" of "a.png").
std::string FolderOf(const std::string& name)
{
    const size_t first = name.find('/');
    if (first == std::string::npos) return "";
    const size_t second = name.find('/', first + 1);
    return name.substr(0, second == std::string::npos ? first : second);
}

struct List {
    fs::path path;
    std::set<std::string> folders;  // empty: every folder
    bool operator<(const List& other) const { return path < other.path; }
};

// "<list.txt>" or "<list.txt>:<folder>,<folder>..." (folders may hold slashes).
List ListOf(const std::string& arg)
{
    const size_t end = arg.rfind(".txt:");
    if (end == std::string::npos) return {arg, {}};
    const size_t colon = end + 4;
    List list{arg.substr(0, colon), {}};
    std::istringstream folders(arg.substr(colon + 1));
    for (std::string folder; std::getline(folders, folder, ',');)
        if (!folder.empty()) list.folders.insert(folder);
    return list;
}

// True for a picture small enough for a page: no side longer than maxSide,
// or a strip (a bar, a tray, a band) no longer than twice that and no
// thicker than a quarter of it.
bool FitsAPage(int width, int height, int maxSide)
{
    const int longSide = std::max(width, height), shortSide = std::min(width, height);
    return longSide <= maxSide || (longSide <= 2 * maxSide && shortSide <= maxSide / 4);
}

// The pictures a list names that go on pages: PNG files small enough (see
// FitsAPage), except the atlas images (kind "page"), whose own atlas files
// address them in pixels; and of a layered document (words
// "<layer>:<left>:<top>:<width>:<height>[:hidden]"), its layers no side of
// which is longer than maxSide, which tools/imagegen also writes as pictures.
// Of a list limited to folders, only those folders' pictures.
std::vector<std::string> SmallPictures(const List& list, int maxSide)
{
    std::vector<std::string> names;
    std::ifstream in(list.path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name, kind;
        int width = 0, height = 0;
        if (!(words >> name) || name[0] == '#') continue;
        if (!(words >> kind >> width >> height)) continue;
        if (name.find("..") != std::string::npos || name[0] == '/') continue;
        if (HasExtension(name, ".psd")) {
            // Its small layers, written beside it as "<document minus .psd>/<layer>.png".
            const std::string folder = name.substr(0, name.size() - 4) + "/";
            for (std::string word; words >> word;) {
                std::istringstream parts(word);
                std::string layer, left, top, w, h;
                if (!std::getline(parts, layer, ':') || !std::getline(parts, left, ':') ||
                    !std::getline(parts, top, ':') || !std::getline(parts, w, ':') || !std::getline(parts, h, ':'))
                    continue;
                const std::string picture = folder + layer + ".png";
                if (layer.empty() || std::atoi(w.c_str()) > maxSide || std::atoi(h.c_str()) > maxSide) continue;
                if (!list.folders.empty() && !list.folders.count(FolderOf(picture))) continue;
                names.push_back(picture);
            }
            continue;
        }
        if (kind == "page" || !HasExtension(name, ".png") || !FitsAPage(width, height, maxSide)) continue;
        if (!list.folders.empty() && !list.folders.count(FolderOf(name))) continue;
        names.push_back(name);
    }
    return names;
}

// The pieces on the narrowest square-bounded page that takes them all (a
// few pictures make a small page), else on as many full pages as they need.
std::vector<pagepack::PageSize> PackSmallest(std::vector<pagepack::Piece>& pieces)
{
    for (int side = 256; side < kPageSide; side *= 2) {
        std::vector<pagepack::PageSize> sizes = pagepack::Pack(pieces, side, side, kBorder);
        bool all = sizes.size() == 1;
        for (const pagepack::Piece& piece : pieces) all = all && piece.page == 0;
        if (all) return sizes;
    }
    return pagepack::Pack(pieces, kPageSide, kPageSide, kBorder);
}

bool ReadPictures(const fs::path& data, const List& list, int maxSide, std::set<std::string>& seen,
                  std::vector<Picture>& pictures)
{
    for (const std::string& name : SmallPictures(list, maxSide)) {
        if (!seen.insert(name).second) continue;
        Picture picture;
        picture.name = name;
        if (!ReadPng(data / name, picture)) {
            std::fprintf(stderr, "pagepack: %s (listed in %s) cannot be read\n", name.c_str(), list.path.c_str());
            return false;
        }
        pictures.push_back(std::move(picture));
    }
    return true;
}

struct Page {
    std::string name;  // below the data folder
    int width = 0, height = 0;
    std::vector<const Picture*> pictures;
    std::vector<const pagepack::Piece*> places;
    std::vector<std::pair<std::string, const pagepack::Piece*>> copies;  // names of pictures like a placed one
};

// The pictures of a folder once each: a picture with the same size and
// pixels as an earlier one (the shadow every building stands on) shares its
// rectangle. Answers the pictures to place and, per copy, its original.
std::vector<const Picture*> Unique(const std::vector<const Picture*>& members,
                                   std::vector<std::pair<const Picture*, const Picture*>>& copies)
{
    std::vector<const Picture*> unique;
    for (const Picture* picture : members) {
        auto same = std::find_if(unique.begin(), unique.end(), [&](const Picture* other) {
            return other->width == picture->width && other->height == picture->height && other->rgba == picture->rgba;
        });
        if (same == unique.end()) unique.push_back(picture);
        else copies.emplace_back(picture, *same);
    }
    return unique;
}

// One page of the pictures, written as <name>.png with its description
// <name>.pack; false (named) when they do not fit one page or a file cannot
// be written.
bool WriteAtlas(const fs::path& data, const std::string& name, const std::vector<Picture>& pictures)
{
    std::vector<pagepack::Piece> pieces;
    for (const Picture& picture : pictures) pieces.push_back({picture.name, picture.width, picture.height});
    const std::vector<pagepack::PageSize> sizes = PackSmallest(pieces);
    const bool onePage =
        sizes.size() == 1 && std::all_of(pieces.begin(), pieces.end(), [](const auto& p) { return p.page == 0; });
    if (pictures.empty() || !onePage) {
        std::fprintf(stderr, "pagepack: the atlas %s %s\n", name.c_str(),
                     pictures.empty() ? "has no pictures" : "does not fit one page");
        return false;
    }
    std::vector<uint8_t> rgba(size_t(sizes[0].width) * sizes[0].height * 4, 0);
    std::vector<std::string> lines;
    for (size_t i = 0; i < pictures.size(); ++i) {
        Place(rgba, sizes[0].width, sizes[0].height, pictures[i], pieces[i].x, pieces[i].y, kBorder);
        lines.push_back(pieces[i].name + " " + std::to_string(pieces[i].x) + " " + std::to_string(pieces[i].y) + " " +
                        std::to_string(pieces[i].width) + " " + std::to_string(pieces[i].height));
    }
    std::sort(lines.begin(), lines.end());
    std::error_code error;
    fs::create_directories((data / name).parent_path(), error);
    if (!WritePng(data / (name + ".png"), sizes[0].width, sizes[0].height, rgba)) {
        std::fprintf(stderr, "pagepack: %s.png cannot be written\n", name.c_str());
        return false;
    }
    {
        std::ofstream description(data / (name + ".pack.part"), std::ios::trunc);
        for (const std::string& line : lines) description << line << '\n';
        if (!description) return false;
    }
    fs::rename(data / (name + ".pack.part"), data / (name + ".pack"), error);
    return !error;
}

}  // namespace

int main(int argc, char** argv)
{
    fs::path data, stamp;
    int maxSide = 512;
    std::vector<List> lists;
    std::vector<std::pair<std::string, List>> atlases;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) data = argv[++i];
        else if (arg == "--stamp" && i + 1 < argc) stamp = argv[++i];
        else if (arg == "--max-side" && i + 1 < argc) maxSide = std::atoi(argv[++i]);
        else if (arg == "--atlas" && i + 1 < argc) {
            const std::string atlas = argv[++i];
            const size_t equals = atlas.find('=');
            const std::string name = equals == std::string::npos ? "" : atlas.substr(0, equals);
            if (name.empty() || name.find("..") != std::string::npos || name[0] == '/') {
                std::fprintf(stderr, "pagepack: the atlas %s needs <name>=<list.txt>:<folders>\n", atlas.c_str());
                return 2;
            }
            atlases.emplace_back(name, ListOf(atlas.substr(equals + 1)));
        } else lists.push_back(ListOf(arg));
    }
    if (data.empty() || (lists.empty() && atlases.empty()) || maxSide <= 0) {
        std::fprintf(stderr, "usage: pagepack --data <folder> [--max-side N] [--stamp <file>] "
                             "[--atlas <name>=<list.txt>:<folders>] <list.txt>[:<folders>] ...\n");
        return 2;
    }
    std::sort(lists.begin(), lists.end());

    // Every picture once: an atlas's pictures stay off the pages.
    std::set<std::string> seen;
    for (const auto& [name, list] : atlases) {
        std::vector<Picture> pictures;
        if (!ReadPictures(data, list, maxSide, seen, pictures)) return 1;
        if (!WriteAtlas(data, name, pictures)) return 1;
    }
    // Every other picture once, in the first list that names it.
    std::vector<std::pair<std::string, std::vector<Picture>>> areas;
    for (const List& list : lists) {
        std::vector<Picture> pictures;
        if (!ReadPictures(data, list, maxSide, seen, pictures)) return 1;
        if (!pictures.empty()) areas.emplace_back(list.path.stem().string(), std::move(pictures));
    }

    std::vector<Page> pages;
    std::deque<std::vector<pagepack::Piece>> places;  // the pages point into it
    for (const auto& [area, pictures] : areas) {
        std::map<std::string, std::vector<const Picture*>> folders;
        for (const Picture& picture : pictures) folders[FolderOf(picture.name)].push_back(&picture);
        int number = 0;
        for (const auto& [folder, members] : folders) {
            if (members.size() < 2) continue;  // a page of one picture saves nothing
            std::vector<std::pair<const Picture*, const Picture*>> copies;
            const std::vector<const Picture*> unique = Unique(members, copies);
            std::vector<pagepack::Piece>& pieces = places.emplace_back();
            for (const Picture* picture : unique) pieces.push_back({picture->name, picture->width, picture->height});
            const std::vector<pagepack::PageSize> sizes = PackSmallest(pieces);
            const size_t first = pages.size();
            for (const pagepack::PageSize& size : sizes)
                pages.push_back({"pages/" + area + "_" + std::to_string(number++) + ".png", size.width, size.height, {}, {}, {}});
            for (size_t i = 0; i < unique.size(); ++i) {
                if (pieces[i].page < 0) continue;
                pages[first + size_t(pieces[i].page)].pictures.push_back(unique[i]);
                pages[first + size_t(pieces[i].page)].places.push_back(&pieces[i]);
            }
            for (const auto& [copy, original] : copies) {
                const size_t i = size_t(std::find(unique.begin(), unique.end(), original) - unique.begin());
                if (pieces[i].page >= 0) pages[first + size_t(pieces[i].page)].copies.emplace_back(copy->name, &pieces[i]);
            }
        }
    }

    std::error_code error;
    fs::create_directories(data / "pages", error);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (size_t p; (p = next++) < pages.size();) {
            const Page& page = pages[p];
            std::vector<uint8_t> rgba(size_t(page.width) * page.height * 4, 0);
            for (size_t i = 0; i < page.pictures.size(); ++i)
                Place(rgba, page.width, page.height, *page.pictures[i], page.places[i]->x, page.places[i]->y, kBorder);
            if (!WritePng(data / page.name, page.width, page.height, rgba)) {
                std::fprintf(stderr, "pagepack: %s cannot be written\n", page.name.c_str());
                failed = true;
            }
        }
    };
    std::vector<std::thread> threads;
    const unsigned count = std::max(1u, std::min(std::thread::hardware_concurrency(), unsigned(pages.size())));
    for (unsigned t = 0; t < count; ++t) threads.emplace_back(work);
    for (std::thread& thread : threads) thread.join();
    if (failed) return 1;

    // Pages of an earlier run that this one did not write go.
    std::set<std::string> written;
    for (const Page& page : pages) written.insert(fs::path(page.name).filename().string());
    for (const fs::directory_entry& entry : fs::directory_iterator(data / "pages", error))
        if (entry.path().extension() == ".png" && !written.count(entry.path().filename().string()))
            fs::remove(entry.path(), error);

    std::vector<std::string> lines;
    auto line = [&](const std::string& name, const Page& page, const pagepack::Piece& piece) {
        lines.push_back(name + " " + page.name + " " + std::to_string(piece.x) + " " + std::to_string(piece.y) + " " +
                        std::to_string(piece.width) + " " + std::to_string(piece.height));
    };
    for (const Page& page : pages) {
        for (const pagepack::Piece* piece : page.places) line(piece->name, page, *piece);
        for (const auto& [name, piece] : page.copies) line(name, page, *piece);
    }
    std::sort(lines.begin(), lines.end());
    {
        std::ofstream index(data / "pages" / "index.txt.part", std::ios::trunc);
        index << "# Pictures on texture pages (tools/pagepack): <name> <page> <x> <y> <width> <height>\n";
        for (const std::string& line : lines) index << line << '\n';
        if (!index) return 1;
    }
    fs::rename(data / "pages" / "index.txt.part", data / "pages" / "index.txt", error);
    if (error) return 1;
    if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << pages.size() << " pages\n";
    std::printf("pagepack: %zu pictures on %zu pages\n", lines.size(), pages.size());
    return 0;
}
