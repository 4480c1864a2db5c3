/*
 * Holds the starting contents of the option files and of the code templates as raw string
 * constants. The option texts form a chain: the global one sets the paths and imports preferences,
 * recent files and styles, and StartInFolders then loads the preferences and the SQL highlighter
 * file, whose styles refer back to the style text. References such as $(ConfigPath) are plain text
 * here and stand for options looked up by name. Each literal runs from just after its opening
 * bracket to its closing mark, so a note, space or line break added inside becomes part of the
 * file.
 */
#include "app/default_texts.h"

// Byte for byte what the first start writes; see default_texts.h.

namespace default_texts {

// The entry point of the option files, which needs SharePath and ConfigPath; StartInFolders stores
// both before loading it. Each name is defined above the lines that use it. With ConfigPath as
// /home/u/.vantrel, Dir.Config is /home/u/.vantrel/Config and File.Prefs is
// /home/u/.vantrel/Config/Prefs. Code that opens the preferences adds ".cfg" to that value, so an
// extension written here would appear twice. Highlighters and templates lie in the user's folder,
// documentation and locale in the shared one. FileFilter holds pairs of description and pattern,
// separated by bars, as wxWidgets file dialogs expect.
const char* const kGlobalCfg = R"~(# Global Options/Imports
# Set some initial paths
# Note that / is used on all platforms as the path separator
Dir.Config = $(ConfigPath)/Config
Dir.Documentation = $(SharePath)/Documentation
Dir.Highlighters = $(ConfigPath)/Highlighters
Dir.Locale = $(SharePath)/Locale
Dir.Templates = $(ConfigPath)/Templates
# An extension of .cfg is assumed, so
# it doesn't need to be specified here
File.Prefs = $(Dir.Config)/Prefs
File.Recent = $(Dir.Config)/RecentFiles
File.Style = $(Dir.Config)/Style
# Import prefs, recent files and styles
import $(File.Prefs)
import $(File.Recent)
import $(File.Style)
# Full Highlighter List
Highlighters = SQL 
# File Filter for the open and save dialogs
# The order of this must correspond to the order in the Highlighters option
FileFilter = SQL files (*.sql)|*.sql|All files (*)|*
)~";

// The default preferences as key and value lines; lines starting with # are notes, as with the
// alternative fixed-width font. Start-up names this file twice, in the import line of the global
// text and in StartInFolders' own load, and AppDbaHost::SaveOption writes changed values back to
// the same path. Keys are looked up by their full text, so renaming one here cuts it off from the
// code that asks for it and from files already saved. The two GoTo select modes take the numbers 0
// to 5 listed above them, and 0 turns the highlight off.
const char* const kPrefsCfg = R"~(# Preferences = 
Prefs.AllowMultipleInstances = false
Prefs.AutoIndent = true
Prefs.BackspaceUnIndents = true
Prefs.BraceHighlighting = true
Prefs.BufferedDraw = true
Prefs.DetectExternalChanges = true
Prefs.EnableFolding = true
Prefs.EndAtLastLine = true
Prefs.EolMode = 0
Prefs.HardTabs = false
Prefs.LayoutCache = 1
Prefs.RemoveTrailingSpaces = true
Prefs.ReverseSort = false
Prefs.ScrollWidth = 4000
Prefs.TabIndents = true
Prefs.TabSize = 4
Prefs.TwoPhaseDraw = true
Prefs.UndoAfterSave = true
Prefs.WordWrap = false
Prefs.WorkingDirectory = 
Prefs.TraceDirectory = 
# Doesn't have an effect on some platforms
Prefs.UseAntiAliasing = true
Caret.Foreground = #000000
Caret.Period = 500
Caret.Width = 1
# 0 = Don't highlight, 1 = highlight line, 2 = highlight col,
# 3 = highlight to end from column, 4 = highlight to start from column,
# 5 = highlight word at pos
GoTo.PrimarySelectMode = 0
GoTo.SecondarySelectMode = 0
GoTo.AutoBookmark = false
SaveAs.AutoSwitchLanguage = false
# Format is the same as the C strftime function
DateTime.Format = %c
View.Eol = false
View.IndentGuides = false
View.Magnification = 0
View.Whitespace = false
View.CurrentLine = false
View.ToolBar = true
View.StatusBar = true
View.BookmarkMargin = true
View.FoldMargin = true
View.LineMargin = true
View.LineMarginWidth = 3
Edge.Column = 80
Edge.Mode = 1
TabBar.FixedWidth = false
TabBar.MultiLine = true
TabBar.ChangeWorkingDirectory = true
Highlighting.Default = Text
Highlighting.Unknown = Text
Styling.WithinPreprocessor = false
BlockComment.AddSpace = true
BlockComment.AfterWhitespace = true
AutoComplete.CaseSensitive = true
AutoComplete.ChooseSingle = true
Font.FixedWidth = DejaVu Sans Mono
# Font.FixedWidth = Lucida Console
Font.VariableWidth = DejaVu Sans
# Change this to 12 for GTK 1
Font.Size = 11
Font.UseFixedWidth = true
Window.X = 0
Window.Y = 0
Window.AlignMultipleInstances = true
Window.AlwaysOnTop = false
Window.AutoSave = false
Window.Maximized = false
Window.Minimized = false
)~";

const char* const kStyleCfg = R"~(# Style Settings
# Default color values for certain styles
Color.Char = fore:#7F007F
Color.Comment = fore:#008000
Color.Default = fore:#000000
Color.Error = fore:#AAFF00
Color.Keyword = fore:#0000FF
Color.Number = fore:#007F7F
Color.Operator = fore:#FF0000
Color.Preprocessor = fore:#7F7F00
Color.String = fore:#A31515
Color.Whitespace = fore:#808080
# Set some global styles
Style.Default = $(Color.Default)
Style.LineNumbers = $(Color.Default)
Style.Brace = fore:#0000FF,bold
Style.BraceBad = fore:#FF0000,bold
Style.ControlChar = $(Color.Default)
Style.IndentGuide = fore:#C0C0C0
# Set some default styles
Style.Char = $(Color.Char)
Style.Comment = $(Color.Comment),italic
Style.Error = $(Color.Error)
Style.Keyword = $(Color.Keyword),bold
Style.Number = $(Color.Number)
Style.Operator = $(Color.Operator)
Style.Preprocessor = $(Color.Preprocessor)
Style.String = $(Color.String)
Style.Whitespace = $(Color.Whitespace)
)~";

// Empty slots numbered from 1 to 9, so the file imported by the global text exists with its keys
// before any document has been opened. An empty value means the slot holds no path.
const char* const kRecentFilesCfg = R"~(# Recent Files List
RecentFile.1 =
RecentFile.2 =
RecentFile.3 =
RecentFile.4 =
RecentFile.5 =
RecentFile.6 =
RecentFile.7 =
RecentFile.8 =
RecentFile.9 =
)~";

// Loaded after the global file, so the Style names used here are already defined. Long keyword
// lists run over several lines that end in a backslash; a raw literal keeps these characters, so
// they reach the file. The last line of a list must have none, because a new key follows.
// SQL.FileFilter takes its pattern from SQL.FilePatterns and becomes "SQL files (*.sql)|*.sql|".
// The style numbers are the kinds of text named in the note above each one; most borrow a shared
// style, while 8, 12, 16 and 19 set their own colours and 11 is left empty.
const char* const kSqlHighlighterCfg = R"~(# ------------------------
# SQL Highlighter Settings
# ------------------------
SQL.Highlighter = sql
SQL.FilePatterns = *.sql
SQL.FileFilter = SQL files (*.sql)|$(SQL.FilePatterns)|
SQL.KeyWords = absolute action add admin after aggregate alias all allocate alter \
and any are array as asc assertion at authorization before \
begin binary bit blob both breadth by call cascade cascaded \
case cast catalog character check class close collate collation column \
commit completion connect connection constraint constraints constructor continue corresponding create \
cross cube current current_date current_path current_role current_time current_timestamp current_user cursor \
cycle data day deallocate declare default deferrable deferred delete depth \
deref desc describe descriptor destroy destructor deterministic dictionary diagnostics disconnect \
distinct domain drop dynamic each else end end-exec equals escape \
every except exception exec execute external false fetch first for \
foreign found from free full function general get global go \
goto grant group grouping having host hour identity ignore immediate \
in indicator initialize initially inner inout input insert intersect interval \
into is isolation iterate join key language large last lateral \
leading left less level like limit local localtime localtimestamp locator \
map match minute modifies modify module month names national nchar \
new next no none not null numeric object of off \
old on only open operation option or order ordinality out \
outer output pad parameter parameters partial path postfix precision prefix \
preorder prepare preserve primary prior privileges procedure public read reads \
recursive ref references referencing relative restrict return returns revoke right \
role rollback rollup routine row rows savepoint schema scroll scope \
search second section select sequence session session_user set sets size \
some| space specific specifictype sql sqlexception sqlstate sqlwarning start state \
statement static structure system_user table temporary terminate than then time \
timestamp timezone_hour timezone_minute to trailing transaction translation treat trigger true \
under union unique unknown unnest update usage user using value \
values variable varying view when whenever where with without work \
write year zone if elsif system flush shared_pool database loop \
exists exit analyze compute statistics enable disable package compile debug \
rownum rowtype type between nextval nocache cache noorder currval specification \
buffer_pool keep noparallel parallel logging nologging refresh fast materialized nomonitoring \
monitoring directory access cluster pctfree pctused initrans maxtrans nocompress storage \
initial minextents maxextents pctincrease freelists freelist groups index identified tablespace \
profile flashback purge rename while bulk collect
SQL.KeyWords2 = chartorowid convert hextoraw rawtohex rowidtochar to_char to_date sqlerrm to_multi_byte to_number \
to_single_byte decode dump greatest least nvl uid userenv vsize abs \
ceil cos cosh exp floor ln log mod power round \
sign sin sinh sqrt tan tanh trunc add_months last_day months_between \
new_time next_day round sysdate trunc avg count max min stddev \
sum variance ascii instr instrb length lengthb nlssort chr concat \
initcap lower lpad ltrim nls_initcap nls_lower replace body rpad rtrim \
soundex substr substrb translate upper
SQL.KeyWords4 = rem~mark pro~mpt
SQL.KeyWords5 = varchar2 varchar int integer number char binary_integer double decimal numeric float smallint date long raw nchar blob rowid nclob positive natural clob urowid nvarchar2 boolean real dec sys_refcursor
SQL.BlockComment = #
SQL.StreamStart = /*
SQL.StreamEnd = */
SQL.IndentWords =
SQL.StatementEnd =
SQL.StyleIgnore =
SQL.BlockStart =
SQL.BlockEnd =
SQL.Compile =
SQL.Build =
SQL.Run =
SQL.Help =
# ------------------
# SQL Style Settings
# ------------------
# Default
SQL.Style.32 = $(Style.Default)
# White space
SQL.Style.0 = $(Style.Whitespace)
# Comment
SQL.Style.1 = $(Style.Comment)
# Line Comment
SQL.Style.2 = $(Style.Comment)
# Doc comment
SQL.Style.3 = $(Style.Comment)
# Number
SQL.Style.4 = $(Style.Number)
# Keyword
SQL.Style.5 = $(Style.Keyword)
# Double quoted string
SQL.Style.6 = $(Style.String)
# Single quoted string
SQL.Style.7 = $(Style.String)
# Symbols
SQL.Style.8 = fore:#007F7F
# Preprocessor
#SQL.Style.9 = $(Style.Preprocessor)
SQL.Style.9 = $(Style.Comment)
# Operators
SQL.Style.10 = $(Style.Operator)
# Identifiers
SQL.Style.11 =
# End of line where string is not closed
SQL.Style.12 = fore:#000000,back:#E0C0E0,eol
# SQLPLUS  Comment
SQL.Style.13 = $(Style.Comment)
# Keywords2: Database objects
SQL.Style.16=fore:#000000,bold
# Keywords5: User Keywords 1
SQL.Style.19=fore:#800080,bold
)~";

// Begins at the parameter list, so the words up to the function's name must come before it. The
// first bracket belongs to the C++ literal and the second to the template. IS opens the
// declarations, which is why no DECLARE appears. Only the IN parameter has a default, as PL/SQL
// allows none for IN OUT. One line is indented with a tab, which an editor that converts tabs
// would change.
const char* const kFuncTxt = R"~(( param1 IN datatype DEFAULT default_value,
param2 IN OUT datatype)
RETURN  datatype IS
--
-- To modify this template, edit file FUNC.TXT in TEMPLATE
-- directory of VantrelDev
--
-- Purpose: Briefly explain the functionality of the function
--
-- MODIFICATION HISTORY
-- Person      Date    Comments
-- ---------   ------  -------------------------------------------
   variable_name       datatype;
   -- Declare program variables as shown above
BEGIN
    statements ;
    RETURN return_value ;
EXCEPTION
	WHEN exception_name THEN
    statements ;
END;
)~";

// Begins at IS, to follow the package body's name. The sample procedure repeats the heading from
// the package specification, since PL/SQL requires the two to match; edit both templates together.
// Its variable is NOT NULL and so needs the DEFAULT, without which PL/SQL rejects the declaration.
const char* const kPkgbodyTxt = R"~(IS
--
-- To modify this template, edit file PKGBODY.TXT in TEMPLATE
-- directory of VantrelDev
--
-- Purpose: Briefly explain the functionality of the package body
--
-- MODIFICATION HISTORY
-- Person      Date    Comments
-- ---------   ------  ------------------------------------------
  -- Enter procedure, function bodies as shown below

  PROCEDURE procedure_name
    ( param1 IN datatype DEFAULT defaultValue,
      param2 IN OUT datatype)
  IS
    -- Enter the procedure variables here. As shown below
    variable_name   datatype  NOT NULL DEFAULT default_value;
  BEGIN
    statements ;
  EXCEPTION
    WHEN exception_name THEN
      statements;
  END;

  -- Enter further code below as specified in the Package spec.
END;
)~";

// The counterpart of the body template: it holds headings only, each ended by a semicolon, and no
// code. A variable declared here is visible to users of the package, unlike one declared in the
// body. The two spaces before IS are part of the text.
const char* const kPkgspecTxt = R"~(  IS
--
-- To modify this template, edit file PKGSPEC.TXT in TEMPLATE
-- directory of VantrelDev
--
-- Purpose: Briefly explain the functionality of the package
--
-- MODIFICATION HISTORY
-- Person      Date    Comments
-- ---------   ------  ------------------------------------------
  -- Enter package declarations as shown below

  variable_name       datatype;

  PROCEDURE procedure_name
    ( param1 IN datatype DEFAULT defaultValue,
      param2 IN OUT datatype);

  FUNCTION function_name
    ( param1 IN datatype DEFAULT defaultValue,
      param2 IN OUT datatype)
    RETURN  datatype;

END; -- Package spec
)~";

// Built like the function template but without a RETURN clause or statement, since a procedure
// gives results back only through its OUT or IN OUT parameters. It too begins with a bracket of
// its own, right after the one that opens the literal.
const char* const kProcTxt = R"~(( param1 IN datatype DEFAULT defaultValue,
     param2 IN OUT datatype)
   IS
--
-- To modify this template, edit file PROC.TXT in TEMPLATE
-- directory of VantrelDev
--
-- Purpose: Briefly explain the functionality of the procedure
--
-- MODIFICATION HISTORY
-- Person      Date    Comments
-- ---------   ------  -------------------------------------------
   variable_name       datatype;
   -- Declare program variables as shown above
BEGIN
    statements;
EXCEPTION
    WHEN exception_name THEN
        statements ;
END; -- Procedure
)~";

// Implements the methods declared in the type specification template, and its headings repeat the
// same parameters, modes and order, because Oracle matches a body against its specification.
// Unlike a package body, a type body holds only methods, so the variables are declared inside each
// one. The blank line after the final END belongs to the text.
const char* const kTypbodyTxt = R"~(IS
--
-- To modify this template, edit file TYPBODY.TXT in TEMPLATE
-- directory of VantrelDev
--
-- Purpose: Briefly explain the functionality of the type body
--
-- MODIFICATION HISTORY
-- Person      Date    Comments
-- ---------   ------  ------------------------------------------
--
--


-- Enter type method definitions as shown below
  MEMBER PROCEDURE procedure_name
    ( param1 IN OUT datatype,
      param2 IN datatype DEFAULT defaultValue)
  IS
    -- Enter the method variables here. As shown below
    variable_name   datatype  NOT NULL DEFAULT default_value;
  BEGIN
    statements ;
  EXCEPTION
    WHEN exception_name THEN
      statements ;
  END;
--
--
  MEMBER FUNCTION function_name
    ( param1 IN OUT datatype,
      param2 IN datatype DEFAULT defaultValue)
    RETURN  datatype
  IS
    -- Enter the method variables here. As shown below
    variable_name   datatype  NOT NULL DEFAULT default_value;
  BEGIN
    statements ;
  EXCEPTION
    WHEN exception_name THEN
      statements ;
  END;
--
--
END;

)~";

// Begins at AS OBJECT, to follow the type's name. The entries between the brackets are separated
// by commas with none after the last, so a method added at the end needs a comma on the entry
// before it. The attribute comes first because Oracle wants attributes ahead of methods and at
// least one of them in an object type.
const char* const kTypspecTxt = R"~(AS OBJECT
--
-- To modify this template, edit file TYPSPEC.TXT in TEMPLATE
-- directory of VantrelDev
--
-- Purpose: Briefly explain the functionality of the type
--
-- MODIFICATION HISTORY
-- Person      Date    Comments
-- ---------   ------  ------------------------------------------
--
--

(
--
-- Enter type attributes as shown below
--
  attribute_name   datatype,
-- Enter type methods as shown below
  MEMBER PROCEDURE procedure_name
    ( param1 IN OUT datatype,
      param2 IN datatype DEFAULT defaultValue),
  MEMBER FUNCTION function_name
    ( param1 IN OUT datatype,
      param2 IN datatype DEFAULT defaultValue)
    RETURN  datatype
)

)~";

// Unlike the PL/SQL templates, this is a whole source text with its own imports and class, so
// nothing has to be put before it. The notes at the top use Java's comment marks and may stand
// above the imports. JavaClassName and the method names are placeholders to be replaced by hand.
// The trailing blank lines are part of the text.
const char* const kJavasTxt = R"~(// To modify this template, edit file javas.txt in TEMPLATE
// directory of VantrelDev
//
// Purpose: Briefly explain the functionality of the procedure
//
// MODIFICATION HISTORY
// Person      Date    Comments
// ---------   ------  -------------------------------------------
//
import java.awt.*;
import java.applet.*;
import java.lang.*;

public class JavaClassName
{
    public void ClassMethod_1()
    {
        try
        {
            return;
        }
        catch (Exception e)
        {
            return;
        }
    }

    public void ClassMethod_2()
    {
        try
        {
            return;
        }
        catch (Exception e)
        {
            return;
        }
    }
}


)~";

}  // namespace default_texts
