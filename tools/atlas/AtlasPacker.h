// Texture atlases for a pack: the small pictures of a folder go onto shared pages, so that the runtime
// draws sprites of one page in one call.
//
// What it writes into the folder: the pages `atlas/page0.png`, `atlas/page1.png`, ... and the index
// `atlas.json`:
//   {"pages": [{"file": "atlas/page0.png", "pictures": {"NAME": [x, y, width, height, opaque], ...}}, ...]}
// NAME is the picture's path relative to the folder, as the game asks for it; x, y are its top-left corner
// on the page in pixels; opaque is 1 when no pixel of it is transparent. The picture files stay where they
// are (anything that reads them directly still can). Each picture is surrounded by a border repeating its
// edge pixels, so that smooth sampling at its edges never reaches a neighbour.
// An index may also say `"runtimePages": false`: the runtime then keeps every picture not on its pages on
// a texture of its own (render/TextureCache.h); the tool never writes it.
#pragma once

#include <string>

namespace atlas {

struct Options {
    int pageSize = 2048; // pages are this wide and at most this high
    int maxSide = 512;   // larger pictures (backgrounds) stay on their own
    int border = 2;      // pixels of repeated edge around each picture
};

struct Result {
    int pictures = 0; // how many went onto pages
    int pages = 0;
};

// Packs every PNG under `dir` (but those of an earlier atlas) and writes the pages and the index,
// replacing an earlier atlas. False with a reason in `error`.
bool packFolder(const std::string& dir, const Options& options, Result& result, std::string& error);

} // namespace atlas
