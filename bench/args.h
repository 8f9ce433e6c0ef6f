#pragma once
// The options of the benchmarks that read their own (--runs N, --keep DIR, ...): each option
// names where its value goes; anything else, or an option without its value, ends the benchmark
// with its usage line.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

class BenchArgs {
public:
    explicit BenchArgs(const char* usage) : m_usage(usage) {}

    // --name N: a count, at least 1.
    BenchArgs& count(const char* name, int* value)
    {
        return add(name, true, [value](const char* text) { *value = std::max(1, std::atoi(text)); });
    }
    // --name TEXT (a file or a row, in the system's encoding): the last one given counts.
    BenchArgs& text(const char* name, QString* value)
    {
        return add(name, true, [value](const char* text) { *value = QFile::decodeName(text); });
    }
    // --name TEXT, as often as given.
    BenchArgs& texts(const char* name, QStringList* values)
    {
        return add(name, true, [values](const char* text) { *values << QFile::decodeName(text); });
    }
    // --name alone.
    BenchArgs& flag(const char* name, bool* given)
    {
        return add(name, false, [given](const char*) { *given = true; });
    }
    // Arguments that start with `prefix` go to `rest` as they are (Google Benchmark's own).
    BenchArgs& passOn(const char* prefix, std::vector<char*>* rest)
    {
        m_prefix = prefix;
        m_rest = rest;
        return *this;
    }

    // False, after the usage line on stderr, for an argument none of the options takes.
    bool parse(int argc, char** argv) const
    {
        for (int i = 1; i < argc; ++i) {
            const QByteArray arg = argv[i];
            const auto option = std::find_if(m_options.begin(), m_options.end(),
                                             [&](const Option& o) { return arg == o.name; });
            if (option != m_options.end() && (!option->takesValue || i + 1 < argc))
                option->take(option->takesValue ? argv[++i] : nullptr);
            else if (m_rest && arg.startsWith(m_prefix))
                m_rest->push_back(argv[i]);
            else {
                std::fprintf(stderr, "usage: %s\n", m_usage);
                return false;
            }
        }
        return true;
    }

private:
    struct Option {
        QByteArray name;
        bool takesValue;
        std::function<void(const char*)> take;
    };

    BenchArgs& add(const char* name, bool takesValue, std::function<void(const char*)> take)
    {
        m_options.push_back({name, takesValue, std::move(take)});
        return *this;
    }

    const char* m_usage;
    std::vector<Option> m_options;
    QByteArray m_prefix;
    std::vector<char*>* m_rest = nullptr;
};
