/*
 * Reads a particle emitter's settings from an XML property list into a ParticleConfig. The first
 * pass checks the document's shape and collects its key and value pairs in a map; the second looks
 * up known keys and copies them into typed fields. A missing key, or one holding another type,
 * leaves the field's default. Malformed structure, bad numbers and values too large for their
 * field fill the error text and return nothing.
 */
#include "scene/ParticleFile.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace rt {

namespace {

constexpr int kMaxParticles = 10000; // more would not be a placeholder's business

// type tells which member counts: text for Text, number for the others. A Bool is stored as 1 or
// 0, but the numeric lookups below accept only Number, so it never reaches a numeric field.
struct Value {
    enum class Type { Number, Text, Bool } type;
    double number = 0;
    std::string text;
};

// The number may be followed only by white space, so "3.5\n" passes and "12px" does not. The
// finite test turns away "nan", and "1e999", which overflows to infinity. Use out only when the
// result is true.
bool toNumber(const char* s, double& out) {
    if (!s) return false;
    char* end = nullptr;
    out = std::strtod(s, &end);
    while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r'))
        ++end;
    return end != s && end && *end == '\0' && std::isfinite(out);
}

} // namespace

std::optional<ParticleConfig> parseParticleFile(std::string_view text, std::string& error) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        const char* what = doc.ErrorStr();
        error = std::string("not well-formed XML: ") + (what ? what : "unknown error");
        return std::nullopt;
    }
    const tinyxml2::XMLElement* plist = doc.RootElement();
    if (!plist || std::strcmp(plist->Name(), "plist") != 0) {
        error = "the root element must be <plist>";
        return std::nullopt;
    }
    const tinyxml2::XMLElement* dict = plist->FirstChildElement();
    if (!dict || std::strcmp(dict->Name(), "dict") != 0) {
        error = "<plist> must hold a <dict>";
        return std::nullopt;
    }

    std::unordered_map<std::string, Value> values;
    // Keys and values alternate as siblings. The body ends with k on the value, so the loop's own
    // step lands on the next key.
    for (const tinyxml2::XMLElement* k = dict->FirstChildElement(); k; k = k->NextSiblingElement()) {
        if (std::strcmp(k->Name(), "key") != 0) {
            error = std::string("<") + k->Name() + "> where a <key> was expected";
            return std::nullopt;
        }
        // GetText() is null for an empty element, and a null pointer must not reach std::string.
        const char* name = k->GetText() ? k->GetText() : "";
        const tinyxml2::XMLElement* v = k->NextSiblingElement();
        if (!v) {
            error = std::string("key '") + name + "' has no value";
            return std::nullopt;
        }
        std::string type = v->Name();
        if (type == "real" || type == "integer") {
            Value val{Value::Type::Number, 0, {}};
            if (!toNumber(v->GetText(), val.number)) {
                error = std::string("key '") + name + "': <" + type + "> does not hold a number";
                return std::nullopt;
            }
            // A repeated key overwrites the earlier value, so the last one wins.
            values[name] = val;
        } else if (type == "string") {
            values[name] = Value{Value::Type::Text, 0, v->GetText() ? v->GetText() : ""};
        } else if (type == "true" || type == "false") {
            values[name] = Value{Value::Type::Bool, type == "true" ? 1.0 : 0.0, {}};
        } else if (type == "key") {
            error = std::string("key '") + name + "' has no value";
            return std::nullopt;
        }
        // Other types (<data>, <array>, <dict>, <date>) are not used by our emitters: skipped.
        k = v;
    }

    ParticleConfig c;
    // Every number must fit the field it goes into: a cast of one that does not is undefined.
    std::string outOfRange;
    // Copies one number, taking the permitted range from the type of the destination. A
    // whole-number field loses its fraction, so 2.9 becomes 2. Fields may therefore change type
    // without changes here.
    auto number = [&](const char* key, auto& out) {
        using Field = std::remove_reference_t<decltype(out)>;
        auto it = values.find(key);
        if (it == values.end() || it->second.type != Value::Type::Number) return;
        const double v = it->second.number;
        if (v < static_cast<double>(std::numeric_limits<Field>::lowest()) ||
            v > static_cast<double>(std::numeric_limits<Field>::max())) {
            // Only the first misfit is kept for the message; reading goes on, and the whole result
            // is rejected further down.
            if (outOfRange.empty()) {
                char shown[32];
                std::snprintf(shown, sizeof shown, "%g", v);
                outOfRange = std::string("key '") + key + "': " + shown + " is out of range";
            }
            return;
        }
        out = static_cast<Field>(v);
    };
    // Read as a double so that a huge count is clamped instead of being reported as out of range:
    // 50000 gives 10000, -5 gives 0, and a missing key also gives 0.
    double max = 0;
    number("maxParticles", max);
    if (!(max >= 0)) max = 0;
    c.maxParticles = static_cast<int>(std::min<double>(max, kMaxParticles));
    number("duration", c.duration);
    number("particleLifespan", c.life);
    number("particleLifespanVariance", c.lifeVariance);
    number("angle", c.angle);
    number("angleVariance", c.angleVariance);
    number("speed", c.speed);
    number("speedVariance", c.speedVariance);
    number("gravityx", c.gravity.x);
    number("gravityy", c.gravity.y);
    number("sourcePositionVariancex", c.sourceVariance.x);
    number("sourcePositionVariancey", c.sourceVariance.y);
    number("startParticleSize", c.startSize);
    number("startParticleSizeVariance", c.startSizeVariance);
    number("finishParticleSize", c.endSize);
    number("finishParticleSizeVariance", c.endSizeVariance);
    number("rotationStart", c.startSpin);
    number("rotationStartVariance", c.startSpinVariance);
    number("rotationEnd", c.endSpin);
    number("rotationEndVariance", c.endSpinVariance);
    number("blendFuncSource", c.blendSource);
    number("blendFuncDestination", c.blendDestination);
    // Builds four keys from one prefix, such as startColorRed to startColorAlpha; each channel is
    // optional on its own.
    auto color = [&](const char* prefix, ParticleColor& out) {
        std::string p = prefix;
        number((p + "Red").c_str(), out.r);
        number((p + "Green").c_str(), out.g);
        number((p + "Blue").c_str(), out.b);
        number((p + "Alpha").c_str(), out.a);
    };
    color("startColor", c.startColor);
    color("startColorVariance", c.startColorVariance);
    color("finishColor", c.endColor);
    color("finishColorVariance", c.endColorVariance);
    if (auto it = values.find("textureFileName"); it != values.end() && it->second.type == Value::Type::Text)
        c.texture = it->second.text;
    // Checked once, after all the lookups, so that a half-filled config never gets out.
    if (!outOfRange.empty()) {
        error = outOfRange;
        return std::nullopt;
    }
    // A negative lifespan or variance is raised to 0 instead of failing the file; the other fields
    // keep their sign as read.
    c.life = std::max(0.0, c.life);
    c.lifeVariance = std::max(0.0, c.lifeVariance);
    return c;
}

} // namespace rt
