#pragma once

#include <QString>

namespace tessivane::windows {

// Remembers that the program has been used on this account: a small file in
// the user's configuration folder (QStandardPaths' AppConfigLocation, which
// follows XDG_CONFIG_HOME). Its presence is all that counts.
class FirstUseRecord {
public:
    FirstUseRecord() : FirstUseRecord(defaultFolder()) {}
    explicit FirstUseRecord(QString folder) : m_folder(std::move(folder)) {}

    bool usedBefore() const;
    // Writes the record; a failure only means the prompt may come again.
    void markUsed() const;

    QString filePath() const;
    static QString defaultFolder();

private:
    QString m_folder;
};

} // namespace tessivane::windows
