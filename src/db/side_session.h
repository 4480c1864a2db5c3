#pragma once
// A second session with the login of an open one, for work that must commit
// apart from that session's own. It is closed when it goes out of scope: a
// session object alone stays connected until the program ends.
#include "db/connection.h"

class kxSideSession {
public:
    explicit kxSideSession(kxConnection& of) : m_session(of) {}
    ~kxSideSession() { m_session.Disconnect(); }
    kxSideSession(const kxSideSession&) = delete;
    kxSideSession& operator=(const kxSideSession&) = delete;

    kxConnection& operator*() { return m_session; }
    kxConnection* operator->() { return &m_session; }
    kxConnection* get() { return &m_session; }

private:
    kxConnection m_session;
};
