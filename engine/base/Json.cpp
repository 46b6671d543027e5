/*
 * Parses JSON text into RapidJSON documents and reads values back without tripping the library's
 * type assertions. Text goes through read(), where IterativeParse runs a RapidJSON reader whose
 * events pass through a depth-counting handler into the document. The getters look a member up
 * with member() and convert it, falling back to a default when it is missing or of another type.
 * The references and pointers handed out point into the caller's document or at shared empty
 * values.
 */
#include "engine/base/Json.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace engine::json {

namespace {

// The empty value is a static, so getArray() can return a reference to it that outlives the call.
const rapidjson::Value& emptyArray() {
    static const rapidjson::Value value(rapidjson::kArrayType);
    return value;
}

const rapidjson::Value& emptyObject() {
    static const rapidjson::Value value(rapidjson::kObjectType);
    return value;
}

template <typename T> T clampTo(double v) {
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) {
        return 0;
    }
    const double t = std::trunc(v);
    // The test is >= because the largest int64_t, 9223372036854775807, rounds up to 2^63 as a
    // double, and a value equal to that would not fit the cast. The two tests also catch the
    // infinities.
    if (t >= static_cast<double>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    if (t <= static_cast<double>(std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
    }
    return static_cast<T>(t);
}

// Passes the reader's events on to the document being built and stops the reader past kMaxDepth.
class DepthLimitedHandler {
public:
    using Ch = char;

    explicit DepthLimitedHandler(rapidjson::Document& document) : _document(document) {}
    bool tooDeep() const { return _tooDeep; }

    bool Null() { return _document.Null(); }
    bool Bool(bool b) { return _document.Bool(b); }
    bool Int(int i) { return _document.Int(i); }
    bool Uint(unsigned u) { return _document.Uint(u); }
    bool Int64(int64_t i) { return _document.Int64(i); }
    bool Uint64(uint64_t u) { return _document.Uint64(u); }
    bool Double(double d) { return _document.Double(d); }
    bool RawNumber(const Ch* s, rapidjson::SizeType n, bool copy) { return _document.RawNumber(s, n, copy); }
    bool String(const Ch* s, rapidjson::SizeType n, bool copy) { return _document.String(s, n, copy); }
    bool Key(const Ch* s, rapidjson::SizeType n, bool copy) { return _document.Key(s, n, copy); }
    bool StartObject() { return enter() && _document.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        // Balances enter(), so siblings do not add up: [[],[]] reaches depth 2, not 3.
        --_depth;
        return _document.EndObject(members);
    }
    bool StartArray() { return enter() && _document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --_depth;
        return _document.EndArray(elements);
    }

private:
    // Counts the level being opened before the document sees it. With kMaxDepth at 64 the 64th
    // nested container passes and the 65th returns false, which makes the reader stop with a
    // termination error; _tooDeep tells that case from a syntax error.
    bool enter() {
        if (++_depth > kMaxDepth) {
            _tooDeep = true;
            return false;
        }
        return true;
    }

    rapidjson::Document& _document;
    unsigned _depth = 0;
    bool _tooDeep = false;
};

// Feeds the document through Populate(), which keeps the values the handler builds on the document's own
// stack, as Parse() does.
struct IterativeParse {
    std::string_view text;
    ParseResult result;

    bool operator()(rapidjson::Document& document) {
        // The length is passed along because a string_view need not end in a NUL. The encoded
        // stream skips a UTF-8 byte order mark at the start.
        rapidjson::MemoryStream memory(text.data(), text.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(memory);
        rapidjson::Reader reader;
        DepthLimitedHandler handler(document);
        const rapidjson::ParseResult parsed = reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler);
        result.ok = !parsed.IsError();
        if (!result.ok) {
            result.offset = parsed.Offset();
            result.reason = handler.tooDeep() ? "nested deeper than " + std::to_string(kMaxDepth) + " levels"
                                              : rapidjson::GetParseError_En(parsed.Code());
        }
        return result.ok;
    }
};

} // namespace

ParseResult read(rapidjson::Document& document, std::string_view text) {
    IterativeParse parse{text, {}};
    // Populate() replaces the document's value only when the generator returns true, so the old
    // content is dropped first. The outcome is read from parse afterwards because Populate()
    // itself returns the document.
    document.SetNull();
    document.Populate(parse);
    if (!parse.result) {
        document.SetNull();
    }
    return parse.result;
}

bool parse(rapidjson::Document& document, std::string_view text, std::string_view sourceName) {
    const ParseResult result = read(document, text);
    if (!result) {
        logAt(LogLevel::Warning, "%.*s: JSON error at offset %zu: %s", static_cast<int>(sourceName.size()),
              sourceName.data(), result.offset, result.reason.c_str());
        return false;
    }
    return true;
}

const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    // FindMember() asserts on anything but an object, so other types count as having no such
    // member. The pointer found stays good only while the object is left unchanged.
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

int asInt(const rapidjson::Value& value, int defaultValue) {
    if (value.IsInt()) {
        return value.GetInt();
    }
    if (value.IsNumber()) {
        // Numbers outside int's range or with a fraction come here: 3000000000 gives 2147483647
        // and -2.7 gives -2.
        return clampTo<int>(value.GetDouble());
    }
    return defaultValue;
}

double asDouble(const rapidjson::Value& value, double defaultValue) {
    return value.IsNumber() ? value.GetDouble() : defaultValue;
}

std::string asString(const rapidjson::Value& value, const std::string& defaultValue) {
    // The explicit length keeps NUL characters inside the string.
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : defaultValue;
}

bool asBool(const rapidjson::Value& value, bool defaultValue) {
    // Only JSON true and false count; a 1 or the string "true" gives the default.
    return value.IsBool() ? value.GetBool() : defaultValue;
}

int getInt(const rapidjson::Value& object, const char* name, int defaultValue) {
    const auto* v = member(object, name);
    return v ? asInt(*v, defaultValue) : defaultValue;
}

int64_t getInt64(const rapidjson::Value& object, const char* name, int64_t defaultValue) {
    const auto* v = member(object, name);
    if (!v) {
        return defaultValue;
    }
    // Integers that fit are taken directly; through a double, 9007199254740993 would come back as
    // 9007199254740992.
    if (v->IsInt64()) {
        return v->GetInt64();
    }
    return v->IsNumber() ? clampTo<int64_t>(v->GetDouble()) : defaultValue;
}

double getDouble(const rapidjson::Value& object, const char* name, double defaultValue) {
    const auto* v = member(object, name);
    return v ? asDouble(*v, defaultValue) : defaultValue;
}

float getFloat(const rapidjson::Value& object, const char* name, float defaultValue) {
    // Converting a double outside float's range is undefined; clamp first.
    const double v = getDouble(object, name, defaultValue);
    constexpr double kMax = std::numeric_limits<float>::max();
    // A parsed 1e300 becomes the largest finite float.
    return static_cast<float>(std::isnan(v) ? v : std::clamp(v, -kMax, kMax));
}

bool getBool(const rapidjson::Value& object, const char* name, bool defaultValue) {
    const auto* v = member(object, name);
    return v ? asBool(*v, defaultValue) : defaultValue;
}

std::string getString(const rapidjson::Value& object, const char* name, const std::string& defaultValue) {
    const auto* v = member(object, name);
    return v ? asString(*v, defaultValue) : defaultValue;
}

const rapidjson::Value& getArray(const rapidjson::Value& object, const char* name) {
    const auto* v = member(object, name);
    return v && v->IsArray() ? *v : emptyArray();
}

const rapidjson::Value& getObject(const rapidjson::Value& object, const char* name) {
    const auto* v = member(object, name);
    return v && v->IsObject() ? *v : emptyObject();
}

std::string write(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    // The text is copied out, since the buffer dies with this call.
    return {buffer.GetString(), buffer.GetSize()};
}

} // namespace engine::json
