#pragma once

class dataZQ;

// Tells whether the gateway reported a failure since the watch was made. A save made of several gateway
// calls checks after each one: every call reports its own failure, and the save then stops and leaves its
// transaction to roll back.
class FailureWatch {
public:
    explicit FailureWatch(const dataZQ& db);
    bool failed() const;

private:
    const dataZQ& m_db;
    int m_before;
};
