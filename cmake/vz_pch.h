// Toolkit headers that almost every window file includes; compiled once.
#pragma once
#include <wx/wx.h>
#include <wx/aui/aui.h>
#include <wx/stc/stc.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/thread.h>
#include <wx/regex.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
