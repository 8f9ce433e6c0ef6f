#pragma once
// Simplified and traditional characters mapped one character at a time, with OpenCC and a
// configuration of ours that names only a character table (no phrases): "头发" becomes "頭發".
// Since no character's mapping depends on its neighbours, each character is asked of OpenCC once
// and remembered.
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace kodrin {

class ChineseMap {
public:
    enum Direction { ToTraditional, ToSimplified };

    // Opens "KodrinS2T.json" or "KodrinT2S.json" of `configFolder`.
    ChineseMap(Direction direction, const QString& configFolder);
    ~ChineseMap();
    ChineseMap(const ChineseMap&) = delete;
    ChineseMap& operator=(const ChineseMap&) = delete;

    // False when the configuration or its table cannot be opened; error() is then an errno
    // (ENOENT for a missing configuration) and errorText() says what went wrong.
    bool isOpen() const { return m_error == 0; }
    int error() const { return m_error; }
    QString errorText() const { return m_errorText; }

    // UTF-8 in, UTF-8 out; the text unchanged when the map is not open.
    std::string map(std::string_view utf8) const;

    static QString configFile(Direction direction, const QString& configFolder);

private:
    std::string mapOne(std::string_view character) const;

    void* m_opencc = nullptr;
    // For each character of the Basic Multilingual Plane, its mapping's index in m_mapped, or -1
    // when not asked yet.
    mutable std::vector<int32_t> m_known;
    mutable std::vector<std::string> m_mapped;
    int m_error = 0;
    QString m_errorText;
};

}  // namespace kodrin
