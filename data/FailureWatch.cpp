/*
 * Compares the gateway's count of trapped errors with a snapshot taken at construction.
 */
#include "data/FailureWatch.h"

#include "data/dataZQ.h"

FailureWatch::FailureWatch(const dataZQ& db) : m_db(db), m_before(db.trappedErrorCount()) {}

bool FailureWatch::failed() const {
    return m_db.trappedErrorCount() != m_before;
}
