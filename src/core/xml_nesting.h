#pragma once
#include <string>

// The deepest nesting of elements in an XML text, counted without parsing
// it (the XML reader descends one call per level, so a text nested tens of
// thousands of levels deep would overflow the stack). Comments, CDATA,
// processing instructions and quoted attribute values do not count; a stray
// closing tag never makes the depth negative. Counting stops once `limit`
// is exceeded, so the result is at most limit + 1.
int XmlNestingDepth(const std::string& text, int limit);
