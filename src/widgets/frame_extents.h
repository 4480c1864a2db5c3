#pragma once
// Openbox sets the frame extents of a window it stops managing to zero, and
// the toolkit takes a kept window's new extents as the frame size of every
// window of its kind: the next dialog or frame was then sized for no frame,
// moved to the corner once framed, and its tool bar allocated a few pixels
// (GTK warnings). A top-level window kept while hidden (the preferences, the
// help viewer) does not pass those extents on while it is hidden.
class wxTopLevelWindow;

// Around a kept window's hiding and its next showing.
void IgnoreFrameExtentsWhileHidden(wxTopLevelWindow* window);
void FollowFrameExtentsAgain(wxTopLevelWindow* window);
