#pragma once
#include <vector>

// The program's own icons (SVG text, drawn on a 24-pixel grid), built in
// from resources/icons by the build.
struct EmbeddedIcon {
    const char* name;
    const char* svg;
};

const std::vector<EmbeddedIcon>& EmbeddedIcons();
