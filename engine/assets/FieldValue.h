#pragma once
// A component field's value as a document writes it, before it is stored in the field.
// Documents are JSON; the document reader turns each field's JSON into one of these so that
// the field codecs (and the component sources that instantiate them) need no JSON library.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct FieldValue {
    enum class Kind { Null, Bool, Integer, Number, String, List, Reference };

    Kind kind = Kind::Null;
    bool boolean = false;
    int64_t integer = 0;
    double number = 0;               // also set for Integer
    std::string text;                // String; for Reference the object path within the document
    std::string component;           // Reference: the registered component type named, or empty
    std::vector<FieldValue> items;   // List

    bool IsNumber() const { return kind == Kind::Integer || kind == Kind::Number; }

    static const char* KindName(Kind k) {
        switch (k) {
            case Kind::Null: return "null";
            case Kind::Bool: return "a truth value";
            case Kind::Integer: return "a whole number";
            case Kind::Number: return "a number";
            case Kind::String: return "a text";
            case Kind::List: return "a list";
            case Kind::Reference: return "a reference";
        }
        return "?";
    }
};

// One reference written in a document: an object path within the document, optionally with
// the registered type of the component meant on that object. An empty reference ("null")
// leaves the field empty.
struct RefTarget {
    bool empty = true;
    std::string path;
    std::string component;
};

}  // namespace engine
