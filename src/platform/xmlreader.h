#pragma once

#include <memory>
#include <string>
#include <string_view>

// An XML document read element by element, for the readers of other
// programs' files; Qt's stream reader does the parsing. Names are local
// names, texts UTF-8. A document type declaration is taken as it stands:
// nothing it names is fetched.
class XmlReader {
public:
    explicit XmlReader(std::string_view utf8);
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // Moves to the next element inside the current one (the document, at
    // first); false at the current one's end, at the document's end or at
    // an error.
    bool NextChild();
    std::string Name() const;
    std::string Attribute(std::string_view name) const;
    // The text of the current element, which it then leaves; an element
    // inside it is an error.
    std::string Text();
    // Leaves the current element, whatever it holds.
    void Skip();

    // The document is not well-formed XML (or ends too soon).
    bool Failed() const;
    // The line the reader is at, from 1: where it found the fault.
    long Line() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
