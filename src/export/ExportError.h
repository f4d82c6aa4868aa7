#pragma once

#include "data/ShownError.h"

namespace kavra {

// A file error or a check that ends the export run, or a database error of a
// file that names the file; the text is shown to the user. A database error
// met outside a file's rows is a DatabaseError.
class ExportError : public ShownError {
public:
    using ShownError::ShownError;
};

// The run was cancelled and the user has already been told.
struct RunCancelled {};
// The run stopped after a message the user has already seen.
struct RunAborted {};
// The run was refused before it wrote anything, after a message.
struct RunRefused {};

} // namespace kavra
