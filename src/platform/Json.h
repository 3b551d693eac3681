#pragma once
// A small JSON writer for the driver's answers. Strings are escaped and any invalid UTF-8 is
// replaced, so every answer is valid JSON whatever a word list holds.
#include <string>
#include <vector>

namespace lexi {

class Json {
public:
    Json& BeginObject();
    Json& EndObject();
    Json& BeginArray();
    Json& EndArray();
    Json& Key(const std::string& k);
    Json& Str(const std::string& s);
    Json& Int(long long v);
    Json& Num(double v);
    Json& Bool(bool v);
    Json& Null();
    // Writes already-formed JSON as one value.
    Json& Raw(const std::string& json);

    const std::string& str() const { return out; }
    static std::string Escape(const std::string& s);

private:
    void Sep();
    std::string out;
    std::vector<bool> first;  // per open container: nothing written yet
    bool afterKey = false;
};

}  // namespace lexi
