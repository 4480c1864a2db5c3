#pragma once

// Makes the session notebooks open SQL worksheets (New Session, File/New,
// Open and the recovered documents).
void RegisterWorksheet();
