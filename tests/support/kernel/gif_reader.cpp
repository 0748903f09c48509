/*
 * Decodes the first image of a GIF into plain vectors, calling giflib through pointers looked up
 * at run time. ReadGifFile loads the library, opens and reads the file, and has Convert copy out
 * what the tests need before the file is closed. When the giflib header is absent at build time, a
 * stub that only reports the reason takes its place.
 */
#include "support/kernel/gif_reader.h"

#include <dlfcn.h>

#include <algorithm>

#if __has_include(<gif_lib.h>)
#include <gif_lib.h>
#define ZRVN_HAVE_GIFLIB 1
#endif

int TGifPicture::HighestIndex() const
{
    // An empty range has no largest element to dereference, so -1 stands for a picture without
    // pixels.
    return pixels.empty() ? -1 : *std::max_element(pixels.begin(), pixels.end());
}

#ifdef ZRVN_HAVE_GIFLIB

namespace {

// The functions of giflib that the reader calls, from the loaded library.
struct TGifLib {
    // The pointer types are taken from the header's declarations by decltype, which does not make
    // the program link against giflib.
    void* handle = nullptr;
    decltype(&DGifOpenFileName) open = nullptr;
    decltype(&DGifSlurp) slurp = nullptr;
    decltype(&DGifCloseFile) close = nullptr;
    decltype(&DGifSavedExtensionToGCB) control = nullptr;

    // Tries the versioned library name before the plain one, and succeeds only when all four
    // functions are found. After a partial failure the destructor still closes the handle.
    bool Load()
    {
        handle = dlopen("libgif.so.7", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            handle = dlopen("libgif.so", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return false;
        open = reinterpret_cast<decltype(open)>(dlsym(handle, "DGifOpenFileName"));
        slurp = reinterpret_cast<decltype(slurp)>(dlsym(handle, "DGifSlurp"));
        close = reinterpret_cast<decltype(close)>(dlsym(handle, "DGifCloseFile"));
        control = reinterpret_cast<decltype(control)>(dlsym(handle, "DGifSavedExtensionToGCB"));
        return open && slurp && close && control;
    }
    ~TGifLib()
    {
        if (handle != nullptr)
            dlclose(handle);
    }
};

bool Convert(GifFileType* gif, const TGifLib& lib, TGifPicture& picture, std::string& why)
{
    if (gif->ImageCount < 1) {
        why = "no image in the file";
        return false;
    }
    const SavedImage& frame = gif->SavedImages[0];
    // A colour table of the frame's own takes precedence over the one shared by the file.
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    // The frame must cover the whole screen, so that raster positions equal picture positions and
    // no offset is needed.
    if (map == nullptr || frame.ImageDesc.Width != gif->SWidth || frame.ImageDesc.Height != gif->SHeight) {
        why = "no colour table, or a frame smaller than the screen";
        return false;
    }
    picture.width = gif->SWidth;
    picture.height = gif->SHeight;
    picture.palette.clear();
    for (int i = 0; i < map->ColorCount; ++i)
        picture.palette.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    // The sides are widened before multiplying. A picture 4 wide and 3 high copies 12 indices,
    // each byte becoming an int.
    const std::size_t count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    picture.pixels.assign(frame.RasterBits, frame.RasterBits + count);
    GraphicsControlBlock gcb;
    // Without a graphics control block the call fails and -1 is stored, the same value giflib uses
    // for a block that has no transparent colour.
    picture.transparent = lib.control(gif, 0, &gcb) == GIF_OK ? gcb.TransparentColor : -1;
    return true;
}

}  // namespace

bool ReadGifFile(const std::string& path, TGifPicture& picture, std::string& why)
{
    // Declared before the file is opened, so the library is unloaded only after the file has been
    // closed.
    TGifLib lib;
    if (!lib.Load()) {
        why = "giflib not found (scripts/setup.sh installs libgif-dev)";
        return false;
    }
    int error = 0;
    GifFileType* gif = lib.open(path.c_str(), &error);
    if (gif == nullptr) {
        why = path + ": giflib error " + std::to_string(error);
        return false;
    }
    bool ok = lib.slurp(gif) == GIF_OK;
    // The error code sits in the structure that closing frees, so it is read before the close.
    if (!ok)
        why = path + ": giflib error " + std::to_string(gif->Error);
    else
        ok = Convert(gif, lib, picture, why);
    lib.close(gif, &error);
    return ok;
}

#else

// The picture is left untouched.
bool ReadGifFile(const std::string&, TGifPicture&, std::string& why)
{
    why = "gif_lib.h is missing: run scripts/setup.sh (libgif-dev)";
    return false;
}

#endif
