// SPDX-License-Identifier: MIT
#include "platform/services/Xml.h"

#include <sstream>

#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Text.h"

namespace orv {
namespace {
// Loads and saves XML data files through pugixml and reads typed values from their elements.
// LoadFile turns the result of the file read, the parse and the root check into one LoadStatus,
// and doc is left empty for every status but Loaded. HasDoctype serves that check by scanning the
// top-level nodes. SaveFile turns the document into text with ToString and hands it to
// Files::WriteAtomic.
bool HasDoctype(const pugi::xml_document& doc) {
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype) return true;
    return false;
}
}  // namespace

Xml::LoadStatus Xml::LoadFile(const std::string& path, pugi::xml_document& doc, const char* root) {
    doc.reset();
    // Held while a damaged file is looked at and moved aside: another copy's save cannot slip in between.
    Files::DataLock lock;
    FileRead f = Files::ReadDataFile(path);
    switch (f.status) {
        case FileRead::Status::Ok: break;
        case FileRead::Status::Missing: return LoadStatus::Missing;
        // Here the content was never judged, so the file stays where it is; only Damaged and the
        // checks after parsing move it aside.
        case FileRead::Status::Denied:
        case FileRead::Status::Failed:
            Log::Error("Cannot read " + path + ": " + f.reason + "; playing with defaults and leaving it as it is");
            return LoadStatus::Unreadable;
        case FileRead::Status::Damaged:
            Log::Error("Cannot read " + path + ": " + f.reason);
            Files::MoveAside(path);
            return LoadStatus::Corrupt;
    }
    // parse_default alone drops the DOCTYPE node, and HasDoctype would then find nothing.
    pugi::xml_parse_result r = doc.load_buffer(f.text.data(), f.text.size(), pugi::parse_default | pugi::parse_doctype);
    std::string why;
    if (!r)
        why = r.description();
    else if (HasDoctype(doc))
        // Its entities would be read as text and the next save would write them so: not our file.
        why = "it has a DOCTYPE";
    else if (!doc.document_element())
        why = "no root element";
    else if (root && std::string(doc.document_element().name()) != root)
        why = std::string("root element is \"") + doc.document_element().name() + "\", not \"" + root + "\"";
    if (why.empty()) return LoadStatus::Loaded;
    Log::Error("Cannot read " + path + ": " + why);
    // A document that parsed but was refused still holds its nodes; they go before the caller can
    // use them.
    doc.reset();
    Files::MoveAside(path);
    return LoadStatus::Corrupt;
}

std::string Xml::ToString(const pugi::xml_document& doc) {
    std::ostringstream ss;
    doc.save(ss, "  ", pugi::format_default, pugi::encoding_utf8);
    return ss.str();
}

std::string Xml::UnknownChild(const pugi::xml_node& node, std::initializer_list<std::string_view> names) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        // Text and other nodes that are not elements never count as unknown.
        if (c.type() != pugi::node_element) continue;
        bool known = false;
        for (std::string_view n : names) known = known || n == c.name();
        if (!known) return c.name();
    }
    return "";
}

void Xml::SaveFile(const pugi::xml_document& doc, const std::string& path) {
    Files::WriteAtomic(path, ToString(doc));
}

bool Xml::TextAsBool(const pugi::xml_node& node, bool* ok) {
    auto v = text::ParseBool(node.text().get());
    // Bad text also returns false, so only ok tells it from a real "false". The integer readers do
    // the same with 0.
    if (ok) *ok = v.has_value();
    return v.value_or(false);
}

long long Xml::TextAsInt64(const pugi::xml_node& node, bool* ok) {
    auto v = text::ParseInt64(node.text().get());
    if (ok) *ok = v.has_value();
    return v.value_or(0);
}

int Xml::TextAsInt(const pugi::xml_node& node, bool* ok) {
    auto v = text::ParseInt(node.text().get());
    if (ok) *ok = v.has_value();
    return v.value_or(0);
}

}  // namespace orv
