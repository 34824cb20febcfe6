# Makes a fresh seed corpus with the fuzzer's own writer, then runs a fixed number of inputs.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(COMMAND ${FUZZER} --make-seeds ${WORK}/corpus RESULT_VARIABLE seeds)
if(NOT seeds EQUAL 0)
    message(FATAL_ERROR "making the seed corpus failed: ${seeds}")
endif()
execute_process(COMMAND ${FUZZER} -runs=${RUNS} -max_len=65536 -artifact_prefix=${WORK}/ ${WORK}/corpus
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the fuzzer found a fault (exit ${result}); see ${WORK}")
endif()
