#pragma once
// The small pictures of the editor's line markers.
#include <wx/bitmap.h>

namespace editor {

enum class MarkerImage { Bookmark, Stop, StopDisabled, QueryDone, RunArrow, Error, ActionDone };

// The picture at its size: 16x16 for bookmark, stops and run arrow, 14x14 for
// query done and error, 10x10 for action done.
wxBitmap MakeMarkerBitmap(MarkerImage image);

}  // namespace editor
