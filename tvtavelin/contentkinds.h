#pragma once
// The content kinds of the plug-in TvTavelin: every folder and page TYPE with the class of its
// subsystem that makes its content. The module's entry calls this before the start-up, and the
// tests that need real contents call it as well.
void RegisterContentKinds();
