/*
 * Wraps a forward-only pull parser, so every call depends on where the last one left it. NextChild
 * enters an element, which Name and Attribute then describe; the caller must leave it by Text,
 * Skip or a NextChild that returns false, or the next NextChild goes down into it.
 */
#include "platform/xmlreader.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

struct XmlReader::Impl {
    // Handed whole, so that a document cut short is an error, not a wait
    // for more.
    explicit Impl(std::string_view utf8)
        : bytes(utf8.data(), static_cast<qsizetype>(utf8.size())), reader(bytes) {}
    // Must stay declared before `reader`, which is constructed from it.
    QByteArray bytes;
    QXmlStreamReader reader;
};

XmlReader::XmlReader(std::string_view utf8) : impl_(std::make_unique<Impl>(utf8)) {}

XmlReader::~XmlReader() = default;

bool XmlReader::NextChild() { return impl_->reader.readNextStartElement(); }

std::string XmlReader::Name() const { return impl_->reader.name().toString().toStdString(); }

// A missing attribute and an empty one both give an empty string.
std::string XmlReader::Attribute(std::string_view name) const {
    return impl_->reader.attributes()
        .value(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())))
        .toString()
        .toStdString();
}

std::string XmlReader::Text() {
    return impl_->reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).toStdString();
}

void XmlReader::Skip() { impl_->reader.skipCurrentElement(); }

bool XmlReader::Failed() const { return impl_->reader.hasError(); }

long XmlReader::Line() const { return static_cast<long>(impl_->reader.lineNumber()); }
