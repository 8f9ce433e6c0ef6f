#pragma once
// The module's entry and its table of three Lisp functions (what they do: lumekoapp.h). The
// functions are defined for every drawing as it loads (message 3) and removed as it goes
// (message 4); the host delivers their calls as message 5.

// The module's entry (acrxEntryPoint). Always kRetOK.
int LumekoEntryPoint(int msg, void* appPacket);

// The steps of the entry: RTNORM, or RTERROR at the first function the host refuses.
int RegisterLispFunctions();
int UnregisterLispFunctions();
// Calls the handler of the invoked function code: RSRSLT when it answered RTNORM, RSERR when it
// did not, RTERROR for a code the table does not hold.
int DispatchLispFunction();

// The handlers: they read their arguments from the host and set their results there.
int LispLumeko();
int LispXDataFileRead();
int LispLoadLType();
