#pragma once
// The texts that the first start writes into the configuration folder: the
// option files, the SQL highlighter file and the templates of new stored
// programs and Java sources. UTF-8, each ending with a line feed.

namespace default_texts {

extern const char* const kGlobalCfg;          // Config/Global.cfg
extern const char* const kPrefsCfg;           // Config/Prefs.cfg
extern const char* const kStyleCfg;           // Config/Style.cfg
extern const char* const kRecentFilesCfg;     // Config/RecentFiles.cfg
extern const char* const kSqlHighlighterCfg;  // Highlighters/SQL.cfg
extern const char* const kFuncTxt;            // template/Func.txt
extern const char* const kPkgbodyTxt;         // template/Pkgbody.txt
extern const char* const kPkgspecTxt;         // template/Pkgspec.txt
extern const char* const kProcTxt;            // template/Proc.txt
extern const char* const kTypbodyTxt;         // template/Typbody.txt
extern const char* const kTypspecTxt;         // template/Typspec.txt
extern const char* const kJavasTxt;           // template/javas.txt

}  // namespace default_texts
