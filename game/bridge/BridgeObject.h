// The game-side form of host-message parameters: a string, an array, a dictionary with string keys, or no
// object at all. Incoming JSON is converted into this before a handler sees it; outgoing parameters are
// built with it.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class BridgeObject {
public:
    using Array = std::vector<BridgeObject>;
    using Dictionary = std::map<std::string, BridgeObject>;
    enum class Kind { None, String, Array, Dictionary };

    // No object.
    BridgeObject() = default;
    BridgeObject(std::string text) : value_(std::move(text)) {}
    BridgeObject(const char* text) : value_(std::string(text)) {}
    BridgeObject(Array array) : value_(std::move(array)) {}
    BridgeObject(Dictionary dictionary) : value_(std::move(dictionary)) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isNone() const { return kind() == Kind::None; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }

    // The value of that kind; empty when the object is of another kind.
    const std::string& string() const;
    const Array& array() const;
    const Dictionary& dictionary() const;
    // A dictionary's member, or nullptr when there is no such key (or this is not a dictionary).
    const BridgeObject* find(const std::string& key) const;

    bool operator==(const BridgeObject&) const = default;

private:
    std::variant<std::monostate, std::string, Array, Dictionary> value_;
};
