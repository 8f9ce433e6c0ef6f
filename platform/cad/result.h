#pragma once
// Result codes of the CAD host, with the host's own numbers.

namespace cad {

// Results of prompts, Lisp calls and the drawing utilities (RTxxx).
inline constexpr int RTNORM = 5100;
inline constexpr int RTNONE = 5000;
inline constexpr int RTREJ = -5003;
inline constexpr int RTFAIL = -5004;
inline constexpr int RTERROR = -5001;
inline constexpr int RTCAN = -5002;
inline constexpr int RTKWORD = -5005;
// A drag ended by a text that is neither a point nor a keyword (see dragGen).
inline constexpr int RTSTR = 5005;

// Status of database and application services (Acad::ErrorStatus).
enum class ErrorStatus : int {
    eOk = 0,
    eNotImplemented = 1,
    eNotApplicable = 3,
    eInvalidInput = 5,
    eKeyNotFound = 27,
    eDuplicateKey = 28,
    eInvalidKey = 29,
    eNullObjectId = 43,
    eWasErased = 52,
    eWasOpenForRead = 58,
    eWasOpenForWrite = 59,
    eNotOpenForWrite = 83,
    eFileNotFound = 87,
    eFileAccessErr = 89,
    eNotInDatabase = 102,
    eLockViolation = 117,
    eWasNotOpenForWrite = 131,
    eDwgNeedsRecovery = 140,
    eInvalidDwgVersion = 141,
    eBadDwgHeader = 145,
    eNoInputFiles = 191,
    // Codes of the drawing database.
    eNotThatKindOfClass = 6,
    eInvalidIndex = 13,
    eCannotScaleNonUniformly = 24,
    eRegappIdNotFound = 26,
    eDuplicateRecordName = 30,
    eDegenerateGeometry = 42,
    eAlreadyInDb = 101,
    eNotInBlock = 103,
};
using Es = ErrorStatus;

}  // namespace cad
