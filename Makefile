# make run   installs what is missing, builds, and starts the program on the
#            demonstration catalog
# make test  installs what is missing, builds, and runs every test headless

BUILD ?= build
TYPE ?= RelWithDebInfo

.PHONY: run test build deps clean

deps:
	@scripts/deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) > /dev/null
	@cmake --build $(BUILD)

run: build
	@scripts/run.sh $(BUILD)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

clean:
	rm -rf $(BUILD)
