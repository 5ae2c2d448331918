# Runs the table generator on broken copies of the source data and checks
# that each one stops it with "file:line: rule" (run by ctest).
#   cmake -DGENERATOR=... -DDATA_DIR=... -DWORK_DIR=... -P BrokenData.cmake

file(READ ${DATA_DIR}/kjv.txt kjv)
file(READ ${DATA_DIR}/tsk.tsv tsk)
file(MAKE_DIRECTORY ${WORK_DIR})

# expect_failure(name kjv-text tsk-text expected-message)
function(expect_failure name kjv_text tsk_text expected)
  set(dir ${WORK_DIR}/${name})
  file(MAKE_DIRECTORY ${dir}/out)
  file(WRITE ${dir}/kjv.txt "${kjv_text}")
  file(WRITE ${dir}/tsk.tsv "${tsk_text}")
  execute_process(COMMAND ${GENERATOR} ${dir}/kjv.txt ${dir}/tsk.tsv ${dir}/out
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${name}: the generator accepted broken data")
  endif()
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: expected \"${expected}\" in the message, got: ${err}")
  endif()
  if(EXISTS ${dir}/out/VerseTableData.cpp)
    message(FATAL_ERROR "${name}: tables were written from broken data")
  endif()
  message(STATUS "${name}: ${err}")
endfunction()

# The unbroken data pass.
execute_process(COMMAND ${GENERATOR} ${DATA_DIR}/kjv.txt ${DATA_DIR}/tsk.tsv ${WORK_DIR}/good
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the real data were refused: ${err}")
endif()

string(REPLACE "Genesis 1:3 And God said," "Genesis 1:3 And God  said," broken "${kjv}")
expect_failure(double-space "${broken}" "${tsk}" "kjv.txt:3: single spaces")

string(REPLACE "Genesis 1:3 And God said," "Genesis 1:4 And God said," broken "${kjv}")
expect_failure(verse-out-of-order "${broken}" "${tsk}" "kjv.txt:3: contiguous verses")

string(REPLACE "light: and there was light." "light: and there was [light." broken "${kjv}")
expect_failure(unbalanced-bracket "${broken}" "${tsk}" "kjv.txt:3: balanced brackets")

string(REPLACE "Genesis 1:3 And God" "Genesis 1:3 And G\tod" broken "${kjv}")
expect_failure(tab-in-text "${broken}" "${tsk}" "kjv.txt:3: verse text characters")

string(REPLACE "Exodus 1:1 " "Exodos 1:1 " broken "${kjv}")
expect_failure(unknown-book "${broken}" "${tsk}" "kjv.txt:1534: books in canonical order")

string(REPLACE "1\t1\t1\t1\tbeginning" "1\t1\t99\t1\tbeginning" broken "${tsk}")
expect_failure(row-for-missing-verse "${kjv}" "${broken}" "tsk.tsv:1: row names an existing verse")

string(REPLACE "1\t1\t1\t2\tGod" "1\t1\t2\t2\tGod" broken "${tsk}")
expect_failure(rows-out-of-order "${kjv}" "${broken}" "tsk.tsv:3: rows in verse order")

string(REPLACE "pr 8:22-24;pr 16:4" "pr 8:22-24;proverbs 16:4" broken "${tsk}")
expect_failure(bad-reference-item "${kjv}" "${broken}" "tsk.tsv:1: reference item syntax")
