#pragma once
// Command texts that reach the host's command line 300 ms after they were handed over: the
// commands of the event lists, which must come after the Lisp load lines that the lists'
// programs posted at once. Everything runs on the user-interface thread; the texts are posted in
// the order they were handed over.
#include <QString>

// Texts of the end lists are still posted when the plug-in unloads; the others are dropped then.
enum class DelayedPostKind { Ordinary, EndList };

inline constexpr int kDelayedPostMs = 300;

// Posts the text kDelayedPostMs from now, after every text handed over before it.
void StartDelayedPost(const QString& text, DelayedPostKind kind = DelayedPostKind::Ordinary);

// At unload, before the plug-in's code goes away: posts the waiting end-list texts at once, in
// order, drops the others and stops the timer. Nothing is left to run afterwards.
void FlushDelayedPostsAtUnload();

// Texts still waiting.
int PendingDelayedPosts();
