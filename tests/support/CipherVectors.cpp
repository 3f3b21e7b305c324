#include "support/CipherVectors.h"

#include <sstream>

#include <gtest/gtest.h>

#include "support/FileText.h"

namespace testsupport {

std::string cipherFixturePath(const std::string& name) {
    return std::string(TWINFORM_SHARED_FIXTURES_DIR) + "/cipher/" + name;
}

std::vector<CipherVector> cipherVectors() {
    std::istringstream lines(readFile(cipherFixturePath("vectors.tsv")));
    std::vector<CipherVector> rows;
    std::string line;
    std::getline(lines, line);  // header
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        CipherVector v;
        std::string extra;
        if (!std::getline(fields, v.name, '\t') || !std::getline(fields, v.saltHex, '\t') ||
            !std::getline(fields, v.ivHex, '\t') || !std::getline(fields, v.base64, '\t') ||
            std::getline(fields, extra, '\t')) {
            ADD_FAILURE() << "malformed row in vectors.tsv: " << line;
            continue;
        }
        rows.push_back(std::move(v));
    }
    if (rows.empty()) ADD_FAILURE() << "no rows in " << cipherFixturePath("vectors.tsv");
    return rows;
}

}  // namespace testsupport
