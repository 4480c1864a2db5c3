#pragma once
// One small icon per kind of schema object, in the order of the object type
// codes, so a list or tree shows an object's icon by using its type code as
// the image index. Codes after OT_JAVA_SOURCE have no icon.
#include <wx/imaglist.h>

class wxImageListEx : public wxImageList {
public:
    wxImageListEx() = default;
    wxImageListEx(int width, int height, bool mask = true, int initialCount = 1)
        : wxImageList(width, height, mask, initialCount)
    {
    }
};

class CSystemImageList {
public:
    explicit CSystemImageList(int size = 16);
    virtual ~CSystemImageList();
    CSystemImageList(const CSystemImageList&) = delete;
    CSystemImageList& operator=(const CSystemImageList&) = delete;

    // Owned; controls take it with SetImageList(list, wxIMAGE_LIST_SMALL),
    // which does not take ownership.
    wxImageListEx* m_imageList = nullptr;
};

// The number of object type codes that have an icon (0 .. 27).
constexpr int kObjectTypeIconCount = 28;

// The icon of one object type code (0 .. 27), drawn for the program.
wxBitmap ObjectTypeBitmap(int type);
