#include "support/json.hpp"

namespace vantor::test {

namespace {

struct Reader {
    std::string_view s;
    std::size_t at = 0;

    void blanks() {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\n' || s[at] == '\t' || s[at] == '\r'))
            ++at;
    }
    bool take(char c) {
        blanks();
        if (at < s.size() && s[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool word(std::string_view w) {
        if (s.substr(at, w.size()) != w) return false;
        at += w.size();
        return true;
    }
    // A UTF-8 sequence, whole and shortest; the bytes go to `out`.
    bool utf8(std::string& out) {
        const auto lead = static_cast<unsigned char>(s[at]);
        const int extra = lead < 0x80                             ? 0
                          : (lead & 0xE0) == 0xC0 && lead >= 0xC2 ? 1
                          : (lead & 0xF0) == 0xE0                 ? 2
                          : (lead & 0xF8) == 0xF0 && lead <= 0xF4 ? 3
                                                                  : -1;
        if (extra < 0 || at + static_cast<std::size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(s[at + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        }
        out.append(s.substr(at, static_cast<std::size_t>(extra) + 1));
        at += static_cast<std::size_t>(extra) + 1;
        return true;
    }
    bool string(std::string& out) {
        if (!take('"')) return false;
        while (at < s.size() && s[at] != '"') {
            const auto c = static_cast<unsigned char>(s[at]);
            if (c < 0x20) return false;
            if (c == '\\') {
                if (++at >= s.size()) return false;
                const char e = s[at++];
                if (e == 'u') {
                    if (at + 4 > s.size()) return false;
                    const unsigned code = static_cast<unsigned>(
                        std::stoul(std::string(s.substr(at, 4)), nullptr, 16));
                    at += 4;
                    out.push_back(static_cast<char>(code < 0x80 ? code : '?'));
                } else if (std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos) {
                    out.push_back(e);
                } else {
                    return false;
                }
            } else if (!utf8(out)) {
                return false;
            }
        }
        return take('"');
    }
    bool value(Json& v) {
        blanks();
        if (at >= s.size()) return false;
        const char c = s[at];
        if (c == '{') {
            ++at;
            v.kind = Json::Kind::object;
            if (take('}')) return true;
            do {
                std::string key;
                Json member;
                if (!string(key) || !take(':') || !value(member)) return false;
                v.keys.push_back(std::move(key));
                v.values.push_back(std::move(member));
            } while (take(','));
            return take('}');
        }
        if (c == '[') {
            ++at;
            v.kind = Json::Kind::array;
            if (take(']')) return true;
            do {
                Json item;
                if (!value(item)) return false;
                v.items.push_back(std::move(item));
            } while (take(','));
            return take(']');
        }
        if (c == '"') {
            v.kind = Json::Kind::string;
            return string(v.text);
        }
        if (word("true") || word("false")) {
            v.kind = Json::Kind::boolean;
            v.text = s[at - 1] == 'e' && s[at - 2] == 'u' ? "true" : "false";
            return true;
        }
        if (word("null")) return true;
        const std::size_t start = at;
        if (at < s.size() && s[at] == '-') ++at;
        if (at >= s.size() || s[at] < '0' || s[at] > '9') return false;
        if (s[at] == '0' && at + 1 < s.size() && s[at + 1] >= '0' && s[at + 1] <= '9') return false;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
        v.kind = Json::Kind::number;
        v.text = std::string(s.substr(start, at - start));
        return true;
    }
};

bool isLabel(const std::string& key) {
    return key.ends_with("label") || key.ends_with("Label");
}

}  // namespace

std::optional<Json> parseJson(std::string_view text) {
    Reader r{text};
    Json v;
    if (!r.value(v)) return std::nullopt;
    r.blanks();
    if (r.at != text.size()) return std::nullopt;
    return v;
}

Json withoutLabels(const Json& value) {
    Json out;
    out.kind = value.kind;
    out.text = value.text;
    for (const Json& item : value.items) out.items.push_back(withoutLabels(item));
    for (std::size_t i = 0; i < value.keys.size(); ++i) {
        if (isLabel(value.keys[i])) continue;
        out.keys.push_back(value.keys[i]);
        out.values.push_back(withoutLabels(value.values[i]));
    }
    return out;
}

bool operator==(const Json& a, const Json& b) {
    return a.kind == b.kind && a.text == b.text && a.items == b.items && a.keys == b.keys &&
           a.values == b.values;
}

}  // namespace vantor::test
