#pragma once
// Lisp functions of modules by function code, as the host's modules define them: defun (name,
// code) defines a function in the current document for the module whose entry point is running;
// calling it sends that module's entry kInvkSubrMsg, during which getFunCode and getArgs give
// the call and the ret functions set what Lisp gets back (nothing, unless one is called).
// A thin layer over defineLispFunction: the functions live where every module function lives.
//
// Values travel as result buffers: a flat list of typed items in which RTLB ... RTLE bracket a
// list and RTDOTE closes a dotted pair, as the host's type codes have it.
#include "cad/lisp.h"
#include "cad/geometry.h"
#include "cad/result.h"

#include <QString>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace cad {

// Type codes of result buffers.
inline constexpr int RTREAL = 5001;
inline constexpr int RTPOINT = 5002;   // a 2D point
inline constexpr int RTSHORT = 5003;
inline constexpr int RTANG = 5004;
// RTSTR = 5005 (result.h)
inline constexpr int RTENAME = 5006;
inline constexpr int RTPICKS = 5007;
inline constexpr int RTORINT = 5008;
inline constexpr int RT3DPOINT = 5009;
inline constexpr int RTLONG = 5010;
inline constexpr int RTVOID = 5014;
inline constexpr int RTLB = 5016;
inline constexpr int RTLE = 5017;
inline constexpr int RTDOTE = 5018;
inline constexpr int RTNIL = 5019;
inline constexpr int RTT = 5021;

// What an entry answers to kInvkSubrMsg: a result was set, or the call failed.
inline constexpr int RSRSLT = 1;
inline constexpr int RSERR = 3;

struct ResBuf {
    int restype = RTNIL;
    std::variant<std::monostate, double, int32_t, std::string, Point3d, LispValue::Words> value;

    static ResBuf code(int restype) { return {restype, {}}; }  // RTLB, RTLE, RTDOTE, RTNIL, RTT
    static ResBuf shortInt(int32_t v) { return {RTSHORT, v}; }
    static ResBuf longInt(int32_t v) { return {RTLONG, v}; }
    static ResBuf real(double v) { return {RTREAL, v}; }
    static ResBuf string(const QString& text) { return {RTSTR, text.toStdString()}; }
    static ResBuf point(const Point3d& p, bool is3d = true) { return {is3d ? RT3DPOINT : RTPOINT, p}; }
    static ResBuf entityName(LispValue::Words w) { return {RTENAME, w}; }

    QString text() const;  // a string's text; empty otherwise
    int32_t integer() const;
    double number() const;  // reals and integers
};
using ResBufList = std::vector<ResBuf>;

// The Lisp values as result buffers, and back. A value that has no result-buffer form (a
// function) becomes nil.
ResBufList toResBufs(const std::vector<LispValue>& values);
// One value from the whole list: one item gives that item; a list in RTLB ... RTLE brackets
// gives that list. Malformed lists (unbalanced brackets) give nil.
LispValue fromResBufs(const ResBufList& list);

// Defines the function `name` with the code for the module whose entry is running (RTERROR when
// none is, or for a name defineLispFunction refuses).
int defun(const QString& name, int funcCode);
// Removes it from the current document: RTNORM, or RTERROR when it is not defined there.
int undef(const QString& name, int funcCode);
// During kInvkSubrMsg: the code of the function called (-1 outside a call) and its arguments.
int getFunCode();
ResBufList getArgs();
// During kInvkSubrMsg: what Lisp gets back. RTNORM (RTERROR outside a call).
int retVoid();
int retNil();
int retT();
int retInt(int32_t value);
int retReal(double value);
int retStr(const QString& text);
int retVal(const ResBuf& value);
// The list the buffers spell (RTLB, RTLE, RTDOTE inside; the outer brackets may be left out).
int retList(const ResBufList& list);

}  // namespace cad
