#pragma once

#include "shred/system/catalogue.h"

#include <stdexcept>
#include <string>

namespace tessivane {

// The system's message for an errno value.
std::string SystemMessage(int errnum);

// Base of every failure the engine raises; what() is the description that
// goes into the error log after the vertical bar.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& description, int errnum = 0) : std::runtime_error(description), m_errnum(errnum)
    {}
    std::string description() const { return what(); }
    // The system's error number behind the failure, 0 when there is none.
    int errnum() const { return m_errnum; }

private:
    int m_errnum;
};

// cFiles::Add with a key that is already on the list.
class DuplicateKeyError : public Error {
public:
    DuplicateKeyError() : Error("This key is already associated with an entry of the list") {}
};

// cFiles::Item or Remove with a key or position that names no entry.
class NotFoundError : public Error {
public:
    NotFoundError() : Error("No entry of the list has this key or position") {}
};

// A file-system question or change that failed; the description is the
// system's message (for instance "No such file or directory").
class FileSystemError : public Error {
public:
    using Error::Error;
};

// The wiper could not overwrite or remove an item; the description names the
// step and the system's message ("cannot open for writing: Operation not permitted").
class WipeError : public Error {
public:
    explicit WipeError(const std::string& description, int errnum = 0) : Error(description, errnum) {}
    // A step that the system refused: "step: system message", the step in
    // the user's language.
    WipeError(const char* step, int errnum)
        : Error(std::string(Translated(step)) + ": " + SystemMessage(errnum), errnum), m_step(step)
    {}
    // The step that failed, as written (the same in every language), empty
    // when the failure is not the system's.
    const std::string& step() const { return m_step; }
    // The name the file stays under in its folder when it is not its own
    // any more (the hiding name, after a failure past the rename).
    const std::string& remainsAs() const { return m_remainsAs; }
    WipeError& remainingAs(std::string name)
    {
        m_remainsAs = std::move(name);
        return *this;
    }

private:
    std::string m_step;
    std::string m_remainsAs;
};

// Thrown inside a run by its own look at its stop token, to unwind to the
// run's end at once; nobody outside the run throws it (a stop is requested
// through the token). Deliberately not a std::exception: the run's guards
// let it pass untouched.
struct StopRequested {};

} // namespace tessivane
