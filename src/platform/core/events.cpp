/*
 * Stores events compactly and turns them into JSON only when they are read. Adding an event
 * converts its values to the kinds its shape declares, swaps texts for numbers from the text
 * table, and pushes a record into the ring. Reading walks the ring from oldest to newest and uses
 * the same shape to decide which member of each slot to read and which numbers to turn back into
 * texts.
 */
#include "platform/core/events.h"

#include <charconv>

namespace gr {

uint32_t TextTable::id(std::string_view s) {
    auto it = ids_.find(s);
    if (it == ids_.end()) {
        it = ids_.emplace(std::string(s), static_cast<uint32_t>(texts_.size())).first;
        // The table points at the map's own key rather than a second copy; unordered_map keys keep
        // their address through a rehash, so the pointer holds as long as no entry is erased.
        texts_.push_back(&it->first);
    }
    return it->second;
}

uint32_t TextTable::list_id(const std::vector<std::string>& list) {
    std::string joined;
    // The length prefix lets a text contain colons or digits: {"ab", "c:d"} becomes "2:ab3:c:d".
    // An empty list becomes the empty text and shares its number.
    for (const std::string& t : list) joined += std::to_string(t.size()) + ':' + t;
    return id(joined);
}

std::vector<std::string> TextTable::list(uint32_t id) const {
    std::vector<std::string> out;
    const std::string& s = text(id);
    for (size_t at = 0; at < s.size();) {
        const size_t colon = s.find(':', at);
        size_t n = 0;
        std::from_chars(s.data() + at, s.data() + colon, n);
        out.push_back(s.substr(colon + 1, n));
        // For "2:ab3:c:d" the first pass reads n = 2 and moves to 4; the second finds the colon at
        // 5, takes "c:d" and ends at 9, the size.
        at = colon + 1 + n;
    }
    return out;
}

void EventLog::add(const EventShape& shape, std::initializer_list<EventValue> values) {
    if (!enabled_) return;
    Record r;
    // Only the address is kept, so the shape must outlive every record made from it.
    r.shape = &shape;
    size_t i = 0;
    using K = EventField::Kind;
    for (const EventValue& v : values) {
        if (i >= shape.fields.size() || i >= kMaxFields) break;
        auto& slot = r.slots[i];
        const auto number = [&v]() -> double {
            // A text or list value has its integer left at 0, so it gives 0 in a numeric field.
            return v.kind == K::real ? v.real : v.kind == K::single ? v.single : v.integer;
        };
        switch (shape.fields[i].kind) {
            case K::text:
                slot.text = texts_.id(v.kind == K::text ? v.text : std::string_view());
                break;
            case K::texts:
                slot.text =
                    texts_.list_id(v.kind == K::texts ? *v.list : std::vector<std::string>());
                break;
            case K::real:
                slot.real = number();
                break;
            case K::single:
                slot.single = v.kind == K::single ? v.single : static_cast<float>(number());
                break;
            case K::integer:
                // A fractional value is cut toward zero: 2.9 is stored as 2.
                slot.integer = v.kind == K::integer ? v.integer : static_cast<int>(number());
                break;
        }
        ++i;
    }
    // Fields left out hold nothing: an empty text, zero.
    for (; i < shape.fields.size() && i < kMaxFields; ++i) {
        if (shape.fields[i].kind == K::text || shape.fields[i].kind == K::texts)
            r.slots[i].text = texts_.id({});
        else
            r.slots[i].real = 0;
    }
    items_.push_back(std::move(r));
}

void EventLog::add(nlohmann::json e) {
    if (!enabled_) return;
    Record r;
    r.other = std::make_unique<nlohmann::json>(std::move(e));
    items_.push_back(std::move(r));
}

nlohmann::json EventLog::format(const Record& r) const {
    if (!r.shape) return r.other ? *r.other : nlohmann::json();
    nlohmann::json j{{"type", r.shape->type}};
    for (size_t i = 0; i < r.shape->fields.size() && i < kMaxFields; ++i) {
        const EventField& f = r.shape->fields[i];
        const auto& slot = r.slots[i];
        switch (f.kind) {
            case EventField::Kind::text:
                j[f.name] = texts_.text(slot.text);
                break;
            case EventField::Kind::texts:
                j[f.name] = texts_.list(slot.text);
                break;
            case EventField::Kind::real:
                j[f.name] = slot.real;
                break;
            case EventField::Kind::single:
                j[f.name] = slot.single;
                break;
            case EventField::Kind::integer:
                j[f.name] = slot.integer;
                break;
        }
    }
    return j;
}

std::vector<nlohmann::json> EventLog::peek() const {
    std::vector<nlohmann::json> out;
    out.reserve(items_.size());
    for (const Record& r : items_) out.push_back(format(r));
    return out;
}

std::vector<nlohmann::json> EventLog::take() {
    std::vector<nlohmann::json> out = peek();
    // The text table and the dropped count are kept, so later events reuse the numbers already
    // given out.
    items_.clear();
    return out;
}

}  // namespace gr
