#pragma once

#include "app/models/document_fields.h"
#include "platform/json/document_value.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace merovin::test {

// A stored document (or the nested map a reader takes) that must be refused, and the field the error names.
struct MalformedCase {
    std::string field;
    firestore::Map data;
};

// Reads each case with `read` and expects a DocumentFormatError of `collection` naming the case's field in
// its code, its field and its message.
template <typename Read>
void expectMalformed(const std::string& collection, const std::vector<MalformedCase>& cases, Read read)
{
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const MalformedCase& c = cases[i];
        try {
            read(c.data);
            ADD_FAILURE() << "case " << i << ": read with a wrong " << c.field;
        } catch (const DocumentFormatError& error) {
            EXPECT_EQ(error.failureCode(), (ErrorCode{collection, "malformed"})) << "case " << i;
            EXPECT_EQ(error.collection(), collection) << "case " << i;
            EXPECT_EQ(error.field(), c.field) << "case " << i;
            EXPECT_NE(std::string(error.what()).find("'" + c.field + "'"), std::string::npos)
                << "case " << i << ": " << error.what();
        }
    }
}

} // namespace merovin::test
