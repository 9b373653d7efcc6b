/*
 * Reads a BridgeObject's variant through get_if, so asking for the wrong kind yields an empty
 * value or nullptr and not an exception.
 */
#include "bridge/BridgeObject.h"

const std::string& BridgeObject::string() const {
    // Static because a reference to it is returned; a plain local would dangle.
    static const std::string empty;
    const auto* s = std::get_if<std::string>(&value_);
    return s ? *s : empty;
}

const BridgeObject::Array& BridgeObject::array() const {
    static const Array empty;
    const auto* a = std::get_if<Array>(&value_);
    return a ? *a : empty;
}

const BridgeObject::Dictionary& BridgeObject::dictionary() const {
    static const Dictionary empty;
    const auto* d = std::get_if<Dictionary>(&value_);
    return d ? *d : empty;
}

// The pointer leads into this object's own map and must not outlive that entry.
const BridgeObject* BridgeObject::find(const std::string& key) const {
    const auto* d = std::get_if<Dictionary>(&value_);
    if (!d) return nullptr;
    auto it = d->find(key);
    return it == d->end() ? nullptr : &it->second;
}
