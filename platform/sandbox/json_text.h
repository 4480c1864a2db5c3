#pragma once
// The JSON the translator hands to the server's event triggers inside a
// statement comment (/*sandbox-kind:...*/, /*sandbox-storage:...*/), written
// field by field, and the hex form that keeps it a safe comment.
#include <string>

namespace sandbox {

std::string JsonString(const std::string& v);
// Two lower-case hex digits per byte.
std::string Hex(const std::string& text);

// A JSON object written field by field.
class Json {
public:
    void Str(const char* key, const std::string& value)
    {
        if (!value.empty())
            Raw(key, JsonString(value));
    }
    void Raw(const char* key, const std::string& json)
    {
        body_ += (body_.empty() ? "" : ",") + JsonString(key) + ":" + json;
    }
    std::string Text() const { return "{" + body_ + "}"; }
    bool Has(const std::string& key) const { return body_.find(JsonString(key) + ":") != std::string::npos; }
    bool Empty() const { return body_.empty(); }

private:
    std::string body_;
};

}  // namespace sandbox
